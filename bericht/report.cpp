#include "report.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "cp437.h"

int PerMinute(const Exercise &e) {
    return e.sekunden > 0 ? static_cast<int>(static_cast<long long>(e.anschlaege) * 60 / e.sekunden) : 0;
}

double ErrorPercent(long fehler, long anschlaege) {
    return anschlaege > 0 ? 100.0 * static_cast<double>(fehler) / static_cast<double>(anschlaege) : 0.0;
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
    }
    s.count = static_cast<int>(speeds.size());
    if (speeds.empty()) return s;
    s.last = speeds.back();
    s.best = *std::max_element(speeds.begin(), speeds.end());
    s.errorPercent = ErrorPercent(errors, keys);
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

    std::map<ExerciseKey, std::vector<const HistoryRecord *>> unmatched;
    // A record whose signature fails is an exercise of its own: it must
    // not lend a saved block its time, nor hide behind one.
    std::vector<const HistoryRecord *> forged;
    for (const HistoryFile &h : histories)
        for (const HistoryRecord &r : h.records)
            if (r.signature < 0) forged.push_back(&r);
            else unmatched[{Who(r.name, r.login), r.text, r.anschlaege, r.fehler, r.sekunden}].push_back(&r);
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

    std::set<BlockKey> seen;
    for (const ResultBlock *b : blocks) {
        Exercise e;
        e.name = LearnerName(*b);
        e.login = b->login;
        if (!seen.insert(KeyOf(*b, Who(e.name, e.login))).second) continue;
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
            e.zeit = it->second.back()->zeit;
            it->second.pop_back();
        } else if (!b->current) {
            // The previous result was written before the save that holds it.
            e.zeit = std::max<Stamp>(0, e.zeit - 1);
        }
        add(std::move(e));
    }

    ClassReport report;
    std::map<char32_t, KeyStat> keys;
    for (const HistoryFile &h : histories)
        for (const HistoryRecord &r : h.records) {
            if (!Passes(filter, r.text, r.zeit) || r.signature < 0) continue;
            for (const KeyCount &k : r.zeichen) {
                KeyStat &s = keys[k.code];
                s.code = k.code;
                s.soll += k.soll;
                s.fehler += k.fehler;
            }
        }
    std::vector<const HistoryRecord *> historyOnly = forged;
    for (auto &[key, list] : unmatched) historyOnly.insert(historyOnly.end(), list.begin(), list.end());
    for (const HistoryRecord *r : historyOnly) {
        Exercise e;
        e.name = r->name;
        e.login = r->login;
        e.check = r->signature > 0 ? Check::Confirmed : r->signature < 0 ? Check::Changed : Check::Unchecked;
        e.text = r->text;
        e.zeit = r->zeit;
        e.lauftext = r->lauftext;
        e.anschlaege = r->anschlaege;
        e.fehler = r->fehler;
        e.sekunden = r->sekunden;
        e.source = r->file + ":" + std::to_string(r->line);
        add(std::move(e));
    }

    for (auto &[name, l] : learners) {
        std::sort(l.exercises.begin(), l.exercises.end(), [](const Exercise &a, const Exercise &b) {
            return std::tie(a.zeit, a.order) < std::tie(b.zeit, b.order);
        });
        report.learners.push_back(std::move(l));
    }
    std::sort(report.learners.begin(), report.learners.end(),
              [](const Learner &a, const Learner &b) { return CollationKey(a.name) < CollationKey(b.name); });

    for (auto &[code, s] : keys)
        if (s.soll >= WeakKeyMinimum && s.fehler > 0) report.weakKeys.push_back(s);
    std::sort(report.weakKeys.begin(), report.weakKeys.end(), [](const KeyStat &a, const KeyStat &b) {
        return std::make_tuple(a.percent(), a.fehler, b.code) > std::make_tuple(b.percent(), b.fehler, a.code);
    });
    if (report.weakKeys.size() > WeakKeyCount) report.weakKeys.resize(WeakKeyCount);
    return report;
}
