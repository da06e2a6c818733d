#include "report.h"

#include <algorithm>
#include <tuple>

#include "cp437.h"

int PerMinute(const Exercise &e) { return WholePerMinute(e.anschlaege, e.sekunden); }

uint32_t Strings::Of(const std::string &s) {
    auto [it, added] = ids_.try_emplace(s, static_cast<uint32_t>(all_.size()));
    if (added) all_.push_back(s);
    return it->second;
}

CoursePlace PlaceOf(const ClassReport &r, const Learner &l) {
    std::vector<HistoryRecord> records;
    for (const Exercise &e : l.exercises) {
        if (e.check == Check::Changed) continue;
        HistoryRecord h;
        h.text = r.Text(e);
        h.lauftext = e.lauftext;
        h.anschlaege = e.anschlaege;
        h.fehler = e.fehler;
        h.sekunden = e.sekunden;
        records.push_back(std::move(h));
    }
    std::vector<bool> passed = LessonsPassed(r.course, records, CourseGoal{});
    return {FurthestLesson(r.course, records), static_cast<int>(std::count(passed.begin(), passed.end(), true))};
}

Summary Summarize(const Learner &l) {
    Summary s;
    long keys = 0, errors = 0;
    std::vector<int> speeds;
    for (const Exercise &e : l.exercises) {
        // An edited block's figures are not to be trusted; it is only counted.
        if (e.check == Check::Changed) {
            ++s.changed;
            continue;
        }
        if (e.check == Check::Confirmed) ++s.confirmed;
        speeds.push_back(PerMinute(e));
        keys += e.anschlaege;
        errors += e.fehler;
        s.seconds += e.sekunden;
    }
    s.count = static_cast<int>(speeds.size());
    if (speeds.empty()) return s;
    s.last = speeds.back();
    s.best = *std::max_element(speeds.begin(), speeds.end());
    s.errorPercent = ErrorPercent(errors, keys);
    s.netPerMinute = WholePerMinute(NetStrokes(keys, errors), s.seconds);
    // The mean of the last three exercises against the three before; with
    // fewer, as many as there are on both sides.
    size_t k = std::min<size_t>(3, speeds.size() / 2);
    if (k > 0) {
        long recent = 0, before = 0;
        for (size_t i = 0; i < k; ++i) {
            recent += speeds[speeds.size() - 1 - i];
            before += speeds[speeds.size() - 1 - k - i];
        }
        double diff = static_cast<double>(recent - before) / static_cast<double>(k);
        s.trend = static_cast<int>(diff < 0 ? diff - 0.5 : diff + 0.5);
    }
    return s;
}

std::string KeyName(char32_t code) {
    if (code == ' ') return "Leertaste";
    std::string s;
    AppendUtf8(s, code);
    return s;
}

namespace {

std::string Lower(std::string s) {
    // Changes ASCII letters only: "lekt01.vmt" finds "LEKT01.VMT", but ä and Ä remain different.
    for (char &c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

bool Passes(const Filter &f, const std::string &text, Stamp zeit) {
    return (f.text.empty() || Lower(text) == Lower(f.text)) && zeit >= f.seit;
}

// The check of a block: its check number, then its signature.
Check BlockCheck(bool fits, int signature) {
    if (!fits || signature < 0) return Check::Changed;
    return signature > 0 ? Check::Confirmed : Check::Ok;
}

std::string LearnerName(const ResultBlock &b) {
    if (!b.name.empty()) return b.name;
    // A file without names is one learner's: the file names them.
    size_t slash = b.file.find_last_of('/');
    std::string base = slash == std::string::npos ? b.file : b.file.substr(slash + 1);
    size_t dot = base.find_last_of('.');
    // A name whose only dot is the first character is kept whole; "7b/meier.txt" gives "meier".
    return dot == 0 || dot == std::string::npos ? base : base.substr(0, dot);
}

} // namespace

ReportBuilder::Facts ReportBuilder::FactsOf(const std::string &file, const std::string &name,
                                            const std::string &login, const std::string &text, int line,
                                            int anschlaege, int fehler, int sekunden, int signature) {
    Strings &s = report_.strings;
    Identity id{s.Of(name), s.Of(login), 0};
    auto [it, added] = identityOf_.try_emplace(uint64_t{id.name} << 32 | id.login, identities_.size());
    if (added) {
        // The learner's identity: the login where there is one, else the name.
        id.who = login.empty() ? id.name : s.Of("\x01" + login);
        identities_.push_back(id);
    }
    return {0, s.Of(file), it->second, s.Of(text), line, anschlaege, fehler, sekunden,
            static_cast<signed char>(signature), false, false, false, false};
}

void ReportBuilder::Block(const ResultBlock &b) {
    Saved k{FactsOf(b.file, LearnerName(b), b.login, b.text, b.line, b.anschlaege, b.fehler, b.sekunden, b.signature),
            b.typedHash, b.stored, b.lauf};
    k.facts.zeit = b.saved;
    k.facts.lauftext = b.lauf > 0;
    k.facts.current = b.current;
    k.facts.fits = CheckMatches(b);
    k.facts.empty = IsEmptyRecord(b);
    blocks_.push_back(k);
}

void ReportBuilder::Sign(size_t from, int outcome) {
    for (size_t i = from; i < blocks_.size(); ++i) blocks_[i].facts.signature = static_cast<signed char>(outcome);
}

void ReportBuilder::Record(const HistoryRecord &r, const std::string &file) {
    Facts k = FactsOf(file, LearnerOf(r), r.login, r.text, r.line, r.anschlaege, r.fehler, r.sekunden, r.signature);
    k.zeit = StampOf(r);
    k.lauftext = r.lauftext;
    records_.push_back(k);
    // Only the counts of the keys are kept, for the weakest keys.
    if (Passes(filter_, r.text, k.zeit) && r.signature >= 0) {
        keys_.Add(r);
        keysOf_[identities_[k.identity].who].Add(r);
    }
}

ClassReport ReportBuilder::Finish() {
    ClassReport &report = report_;
    const Strings &s = report.strings;
    auto where = [&](uint32_t file, int line) { return s[file] + ":" + std::to_string(line); };
    for (const Saved &b : blocks_)
        if (!b.facts.empty && !b.facts.fits)
            edited_.push_back(where(b.facts.file, b.facts.line) + ": Ergebnis verändert (die Prüfzahl passt nicht)");
        else if (b.facts.signature < 0)
            edited_.push_back(where(b.facts.file, b.facts.line) + ": Ergebnis verändert (die Signatur passt nicht)");
    for (const Facts &r : records_)
        if (r.signature < 0) edited_.push_back(where(r.file, r.line) + ": Verlauf verändert (die Signatur passt nicht)");

    // The texts' places in byte order, so that learners and records go in
    // the order of their names.
    std::vector<uint32_t> rank(s.size());
    {
        std::vector<uint32_t> ids(s.size());
        for (uint32_t i = 0; i < ids.size(); ++i) ids[i] = i;
        std::sort(ids.begin(), ids.end(), [&](uint32_t a, uint32_t b) { return s[a] < s[b]; });
        for (uint32_t i = 0; i < ids.size(); ++i) rank[ids[i]] = i;
    }

    // The records a block may be matched with, by what a record and a
    // block of one exercise share, in reading order within that. A record
    // whose signature fails is an exercise of its own: it must not lend a
    // saved block its time, nor hide behind one.
    auto shared = [&](const Facts &x) {
        return std::tuple(rank[identities_[x.identity].who], rank[x.text], x.anschlaege, x.fehler, x.sekunden);
    };
    std::vector<uint32_t> unmatched, forged;
    for (uint32_t i = 0; i < records_.size(); ++i) (records_[i].signature < 0 ? forged : unmatched).push_back(i);
    std::stable_sort(unmatched.begin(), unmatched.end(),
                     [&](uint32_t a, uint32_t b) { return shared(records_[a]) < shared(records_[b]); });
    std::vector<uint32_t> taken(unmatched.size(), 0); // at a group's first: how many of it were matched

    std::unordered_map<uint32_t, size_t> learnerOf;
    std::vector<Learner> learners;
    std::vector<uint32_t> whoOf;
    int order = 0;
    auto add = [&](const Facts &f, Check check) {
        Exercise e;
        e.zeit = f.zeit;
        e.anschlaege = f.anschlaege;
        e.fehler = f.fehler;
        e.sekunden = f.sekunden;
        e.text = f.text;
        e.file = f.file;
        e.line = f.line;
        e.check = check;
        e.lauftext = f.lauftext;
        if (!Passes(filter_, s[e.text], e.zeit)) return;
        e.order = order++;
        const Identity &id = identities_[f.identity];
        auto [it, added] = learnerOf.try_emplace(id.who, learners.size());
        if (added) {
            learners.emplace_back();
            whoOf.push_back(id.who);
        }
        Learner &l = learners[it->second];
        // The name a login goes by is the one of its newest record read.
        l.name = s[id.name];
        l.login = s[id.login];
        l.exercises.push_back(e);
    };

    // Current blocks first, so that of a repeated exercise the dated form is kept.
    std::vector<uint32_t> blocks;
    for (int current = 1; current >= 0; --current)
        for (uint32_t i = 0; i < blocks_.size(); ++i)
            if (!blocks_[i].facts.empty && blocks_[i].facts.current == (current == 1)) blocks.push_back(i);
    // What makes two saved blocks the same exercise: everything but the
    // time of saving and the form of the header; a block is kept when it
    // is the first of its kind. The next learner at the same trainer saves
    // the one before's exercise again as the previous result, under the
    // new name: it is counted once, for the learner whose current block it
    // was. So a current block is passed over after a current block of the
    // same learner, a previous result after any block.
    auto same = [&](const Saved &b, bool byWho) {
        const Facts &f = b.facts;
        uint32_t who = byWho ? identities_[f.identity].who : 0;
        return std::tuple(who, f.text, f.anschlaege, f.fehler, f.sekunden, b.stored, b.lauf, b.typed);
    };
    std::vector<bool> kept(blocks.size(), false);
    for (bool byWho : {true, false}) {
        std::vector<uint32_t> at(blocks.size());
        for (uint32_t i = 0; i < at.size(); ++i) at[i] = i;
        std::stable_sort(at.begin(), at.end(), [&](uint32_t a, uint32_t b) {
            return same(blocks_[blocks[a]], byWho) < same(blocks_[blocks[b]], byWho);
        });
        for (size_t k = 0; k < at.size(); ++k) {
            const Saved &b = blocks_[blocks[at[k]]];
            bool first = k == 0 || same(blocks_[blocks[at[k - 1]]], byWho) != same(b, byWho);
            if (first && b.facts.current == byWho) kept[at[k]] = true;
        }
    }
    // Each kept block takes its time from the history in place; the
    // blocks, the records and the exercises made of them are never all
    // held at once.
    std::vector<uint32_t> keptBlocks;
    for (size_t k = 0; k < blocks.size(); ++k) {
        if (!kept[k]) continue;
        Facts &f = blocks_[blocks[k]].facts;
        keptBlocks.push_back(blocks[k]);
        // The history knows when the exercise was written, not only saved.
        auto group = std::lower_bound(unmatched.begin(), unmatched.end(), shared(f),
                                      [&](uint32_t r, const auto &key) { return shared(records_[r]) < key; });
        size_t g = static_cast<size_t>(group - unmatched.begin());
        size_t next = g < unmatched.size() ? g + taken[g] : g;
        if (next < unmatched.size() && shared(records_[unmatched[next]]) == shared(f)) {
            f.zeit = records_[unmatched[next]].zeit;
            ++taken[g];
        } else if (!f.current) {
            // The previous result was written before the save that holds it.
            f.zeit = std::max<Stamp>(0, f.zeit - 1);
        }
    }
    std::vector<uint32_t>().swap(blocks);

    // The records no block matched: those whose signature fails, then the
    // others by what they share, the later read first.
    std::vector<Facts> historyOnly;
    for (uint32_t i : forged) historyOnly.push_back(records_[i]);
    for (size_t g = 0; g < unmatched.size();) {
        size_t end = g;
        while (end < unmatched.size() && shared(records_[unmatched[end]]) == shared(records_[unmatched[g]]))
            ++end;
        for (size_t k = end; k > g + taken[g]; --k) historyOnly.push_back(records_[unmatched[k - 1]]);
        g = end;
    }
    std::vector<Facts>().swap(records_);

    for (uint32_t i : keptBlocks) add(blocks_[i].facts, BlockCheck(blocks_[i].facts.fits, blocks_[i].facts.signature));
    std::vector<Saved>().swap(blocks_);
    for (const Facts &f : historyOnly)
        add(f, f.signature > 0 ? Check::Confirmed : f.signature < 0 ? Check::Changed : Check::Unchecked);

    // The blank counts too: the class report judges typing, not a drill.
    report.weakKeys = WeakestKeys(keys_.Rates(), WeakKeyCount, WeakKeyMinimum, false);
    std::vector<size_t> byWho(learners.size());
    for (size_t i = 0; i < byWho.size(); ++i) byWho[i] = i;
    std::sort(byWho.begin(), byWho.end(), [&](size_t a, size_t b) { return rank[whoOf[a]] < rank[whoOf[b]]; });
    for (size_t i : byWho) {
        Learner &l = learners[i];
        l.weakKeys = WeakestKeysBySpeedAndErrors(keysOf_[whoOf[i]].Rates(), LearnerWeakKeys, WeakKeyMinimum, false);
        std::sort(l.exercises.begin(), l.exercises.end(), [](const Exercise &a, const Exercise &b) {
            return std::tie(a.zeit, a.order) < std::tie(b.zeit, b.order);
        });
        l.exercises.shrink_to_fit();
        report.learners.push_back(std::move(l));
    }
    std::sort(report.learners.begin(), report.learners.end(),
              [](const Learner &a, const Learner &b) { return CollationKey(a.name) < CollationKey(b.name); });
    return std::move(report_);
}

ClassReport BuildReport(const std::vector<ResultFile> &results, const std::vector<HistoryFile> &histories,
                        const Filter &filter) {
    ReportBuilder builder(filter);
    for (const ResultFile &f : results)
        for (const ResultBlock &b : f.blocks) builder.Block(b);
    for (const HistoryFile &h : histories)
        for (const HistoryRecord &r : h.records) builder.Record(r, h.file);
    return builder.Finish();
}
