#include "report.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "cp437.h"

int PerMinute(const Exercise &e) { return WholePerMinute(e.anschlaege, e.sekunden); }

CoursePlace PlaceOf(const Learner &l, const std::vector<CourseLesson> &course) {
    std::vector<HistoryRecord> records;
    for (const Exercise &e : l.exercises) {
        if (e.check == Check::Changed) continue;
        HistoryRecord r;
        r.text = e.text;
        r.lauftext = e.lauftext;
        r.anschlaege = e.anschlaege;
        r.fehler = e.fehler;
        r.sekunden = e.sekunden;
        records.push_back(std::move(r));
    }
    std::vector<bool> passed = LessonsPassed(course, records, CourseGoal{});
    return {FurthestLesson(course, records), static_cast<int>(std::count(passed.begin(), passed.end(), true))};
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
    for (char &c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

bool Passes(const Filter &f, const std::string &text, Stamp zeit) {
    return (f.text.empty() || Lower(text) == Lower(f.text)) && zeit >= f.seit;
}

// What makes two saved blocks the same exercise: everything but the time
// of saving and the form of the header.
using BlockKey = std::tuple<std::string, std::string, int, int, int, int, int, std::vector<std::string>>;

BlockKey KeyOf(const ResultBlock &b, const std::string &name) {
    return {name, b.text, b.anschlaege, b.fehler, b.sekunden, b.stored, b.lauf, b.typed};
}

// What a history record and a result block of one exercise share.
using ExerciseKey = std::tuple<std::string, std::string, int, int, int>;

// The learner's identity: the login where there is one, else the name.
std::string Who(const std::string &name, const std::string &login) { return login.empty() ? name : "\x01" + login; }

// The check of a block: its check number, then its signature.
Check BlockCheck(const ResultBlock &b) {
    if (!CheckMatches(b) || b.signature < 0) return Check::Changed;
    return b.signature > 0 ? Check::Confirmed : Check::Ok;
}

std::string LearnerName(const ResultBlock &b) {
    if (!b.name.empty()) return b.name;
    // A file without names is one learner's: the file names them.
    size_t slash = b.file.find_last_of('/');
    std::string base = slash == std::string::npos ? b.file : b.file.substr(slash + 1);
    size_t dot = base.find_last_of('.');
    return dot == 0 || dot == std::string::npos ? base : base.substr(0, dot);
}

} // namespace

ClassReport BuildReport(const std::vector<ResultFile> &results, const std::vector<HistoryFile> &histories,
                        const Filter &filter) {
    std::vector<const ResultBlock *> blocks;
    for (const ResultFile &f : results)
        for (const ResultBlock &b : f.blocks)
            if (!IsEmptyRecord(b)) blocks.push_back(&b);
    // Current blocks first, so that of a repeated exercise the dated form is kept.
    std::stable_partition(blocks.begin(), blocks.end(), [](const ResultBlock *b) { return b->current; });

    using Read = std::pair<const HistoryRecord *, const HistoryFile *>;
    std::map<ExerciseKey, std::vector<Read>> unmatched;
    // A record whose signature fails is an exercise of its own: it must
    // not lend a saved block its time, nor hide behind one.
    std::vector<Read> forged;
    for (const HistoryFile &h : histories)
        for (const HistoryRecord &r : h.records)
            if (r.signature < 0) forged.push_back({&r, &h});
            else unmatched[{Who(LearnerOf(r), r.login), r.text, r.anschlaege, r.fehler, r.sekunden}].push_back({&r, &h});
    for (auto &[key, list] : unmatched) std::reverse(list.begin(), list.end());

    std::map<std::string, Learner> learners;
    int order = 0;
    auto add = [&](Exercise e) {
        if (!Passes(filter, e.text, e.zeit)) return;
        e.order = order++;
        Learner &l = learners[Who(e.name, e.login)];
        // The name a login goes by is the one of its newest record read.
        l.name = e.name;
        l.login = e.login;
        l.exercises.push_back(std::move(e));
    };

    std::set<BlockKey> seen, seenByAnyone;
    for (const ResultBlock *b : blocks) {
        Exercise e;
        e.name = LearnerName(*b);
        e.login = b->login;
        // The next learner at the same trainer saves the one before's
        // exercise again as the previous result, under the new name: it
        // is counted once, for the learner whose current block it was.
        if (!b->current && seenByAnyone.count(KeyOf(*b, ""))) continue;
        if (!seen.insert(KeyOf(*b, Who(e.name, e.login))).second) continue;
        seenByAnyone.insert(KeyOf(*b, ""));
        e.text = b->text;
        e.zeit = b->saved;
        e.lauftext = b->lauf > 0;
        e.anschlaege = b->anschlaege;
        e.fehler = b->fehler;
        e.sekunden = b->sekunden;
        e.check = BlockCheck(*b);
        e.source = b->file + ":" + std::to_string(b->line);
        // The history knows when the exercise was written, not only saved.
        auto it = unmatched.find({Who(e.name, e.login), e.text, e.anschlaege, e.fehler, e.sekunden});
        if (it != unmatched.end() && !it->second.empty()) {
            e.zeit = StampOf(*it->second.back().first);
            it->second.pop_back();
        } else if (!b->current) {
            // The previous result was written before the save that holds it.
            e.zeit = std::max<Stamp>(0, e.zeit - 1);
        }
        add(std::move(e));
    }

    ClassReport report;
    std::vector<HistoryRecord> counted;
    for (const HistoryFile &h : histories)
        for (const HistoryRecord &r : h.records)
            if (Passes(filter, r.text, StampOf(r)) && r.signature >= 0) counted.push_back(r);
    // The blank counts too: the class report judges typing, not a drill.
    report.weakKeys = WeakestKeys(KeyRates(counted, 0), WeakKeyCount, WeakKeyMinimum, false);
    std::vector<Read> historyOnly = forged;
    for (auto &[key, list] : unmatched) historyOnly.insert(historyOnly.end(), list.begin(), list.end());
    for (auto [r, h] : historyOnly) {
        Exercise e;
        e.name = LearnerOf(*r);
        e.login = r->login;
        e.check = r->signature > 0 ? Check::Confirmed : r->signature < 0 ? Check::Changed : Check::Unchecked;
        e.text = r->text;
        e.zeit = StampOf(*r);
        e.lauftext = r->lauftext;
        e.anschlaege = r->anschlaege;
        e.fehler = r->fehler;
        e.sekunden = r->sekunden;
        e.source = h->file + ":" + std::to_string(r->line);
        add(std::move(e));
    }

    std::map<std::string, std::vector<HistoryRecord>> countedOf;
    for (const HistoryRecord &r : counted) countedOf[Who(LearnerOf(r), r.login)].push_back(r);
    for (auto &[name, l] : learners) {
        l.weakKeys = WeakestKeysBySpeedAndErrors(KeyRates(countedOf[name], 0), LearnerWeakKeys, WeakKeyMinimum, false);
        std::sort(l.exercises.begin(), l.exercises.end(), [](const Exercise &a, const Exercise &b) {
            return std::tie(a.zeit, a.order) < std::tie(b.zeit, b.order);
        });
        report.learners.push_back(std::move(l));
    }
    std::sort(report.learners.begin(), report.learners.end(),
              [](const Learner &a, const Learner &b) { return CollationKey(a.name) < CollationKey(b.name); });
    return report;
}
