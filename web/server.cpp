/*
 * Serves the class over HTTP and hands trainer connections on to WebSockets. RunServer loads the
 * static files, opens the port and runs one event loop; a connection reads a request, App::Handle
 * picks the answer by path, method and session, and the connection writes it before reading again.
 * Password work goes to a small thread pool and comes back to the loop, which alone touches the
 * session, guard and trainer tables, so these have no locks. A session's id links its cookie, its
 * entry and its trainer.
 */
#include "server.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket/rfc6455.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "bridge.h"
#include "form.h"
#include "pages.h"
#include "sessions.h"

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace fs = std::filesystem;
using tcp = asio::ip::tcp;

using Request = http::request<http::string_body>;
using Response = http::response<http::string_body>;
using Reply = std::function<void(Response)>;

namespace {

const char *const SessionCookie = "velmor_sitzung";
// Before the sign-in there is no session to hold a token, so the login form's token travels in a
// cookie of its own, which a successful sign-in deletes.
const char *const FormCookie = "velmor_formular";
// Scripts only from the server's files. xterm.js sets its cell sizes in a
// style element it makes, so styles may be inline; the pages have none.
const char *const PagePolicy = "default-src 'none'; script-src 'self'; style-src 'self' 'unsafe-inline'; "
                               "font-src 'self'; connect-src 'self'; img-src 'self'; frame-src 'self'; "
                               "form-action 'self'; base-uri 'none'; frame-ancestors 'none'";
// The class report brings its own style and no script.
const char *const ReportPolicy = "default-src 'none'; style-src 'unsafe-inline'; frame-ancestors 'self'";

struct StaticFile {
    std::string type;
    std::string body;
};

// A header's value, by its field or its name.
template <class Key> std::string Header(const Request &req, Key name) {
    // A missing field gives an empty view and so an empty string; callers cannot tell it from a
    // field sent empty.
    auto value = req[name];
    return std::string(value.data(), value.size());
}

bool ReadWhole(const std::string &path, std::string &data) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    data = s.str();
    // Reading up to the end may leave the stream at eof, which is no failure; a file that could
    // not be opened is neither good nor at eof.
    return in.good() || in.eof();
}

class App {
public:
    // config is kept as a reference, so it has to outlive the App.
    App(asio::io_context &io, const ServerConfig &config)
        : io_(io), config_(config), store_(config.classDir),
          sessions_(config.maxSessions, config.idle),
          // Five wrong passwords lock a login for five minutes; twenty from
          // one address lock the address, against guessing many logins.
          guard_({5, std::chrono::minutes(15), std::chrono::minutes(5)},
                 {20, std::chrono::minutes(15), std::chrono::minutes(5)}),
          sweep_(io) {}

    bool LoadFiles(std::string &error);
    void StartSweep();
    // reply may be called after Handle has returned, when the pool has done its work. It is called
    // once, except on a WebSocket upgrade: there stream is moved away and reply is dropped unused.
    void Handle(Request request, const std::string &peer, beast::tcp_stream &stream, Reply reply,
                bool &upgraded);

private:
    Response Answer(const Request &req, http::status status, const std::string &type, std::string body,
                    const char *policy = PagePolicy);
    Response Redirect(const Request &req, const std::string &where);
    std::string Cookie(const std::string &name, const std::string &value, bool remove = false) const;
    const WebSession *SessionOf(const Request &req);
    // The browser's address, for the brake on guessing.
    std::string Client(const Request &req, const std::string &peer) const;

    Response Login(const Request &req, const std::string &message, http::status status = http::status::ok);
    void SignIn(const Request &req, const std::string &peer, Reply reply);
    Response SignOut(const Request &req);
    // The session's running trainer, or a new one.
    std::shared_ptr<Bridge> TrainerOf(const WebSession &session, std::string &error);
    Response Teacher(const Request &req, const WebSession &session, const std::string &message);
    void ResetPassword(const Request &req, const WebSession &session, Reply reply);
    Response Report(const Request &req, bool csv);
    // Ends the trainer of a session that ends.
    void EndTrainer(const std::string &sessionId);
    std::shared_ptr<Bridge> StartTrainer(const WebSession &session, std::string &error);

    asio::io_context &io_;
    const ServerConfig &config_;
    AccountStore store_;
    SessionTable sessions_;
    LoginGuard guard_;
    asio::steady_timer sweep_;
    // Hashing takes a noticeable fraction of a second: never on the thread
    // that carries every pupil's keys.
    asio::thread_pool hashing_{2};
    std::map<std::string, StaticFile> files_;
    // Keyed by session id. An entry stays after End until the bridge reports its process
    // collected, so finding one does not mean that the trainer still runs; ask Running() as well.
    std::map<std::string, std::shared_ptr<Bridge>> trainers_;
};

bool App::LoadFiles(std::string &error) {
    const std::pair<const char *, const char *> served[] = {
        {"velmor.js", "text/javascript; charset=utf-8"}, {"velmor.css", "text/css; charset=utf-8"},
        {"xterm.js", "text/javascript; charset=utf-8"},  {"xterm.css", "text/css; charset=utf-8"},
        {"mono.ttf", "font/ttf"},                        {"mono-bold.ttf", "font/ttf"}};
    for (const auto &[name, type] : served) {
        // The files are read once at the start and served from memory, so a changed file shows
        // only after a restart. An empty file counts as missing.
        StaticFile f{type, {}};
        std::string path = config_.filesDir + "/" + name;
        if (!ReadWhole(path, f.body) || f.body.empty()) {
            error = "Datei fehlt: " + path;
            return false;
        }
        // The key is the full request path, such as "/static/velmor.js", which Handle looks up as
        // it stands. No request path is ever turned into a file name.
        files_["/static/" + std::string(name)] = std::move(f);
    }
    return true;
}

void App::StartSweep() {
    // Each run sets up the next, so an expired session is noticed up to about ten seconds late. A
    // cancelled timer comes back with an error and ends the chain.
    sweep_.expires_after(std::chrono::seconds(10));
    sweep_.async_wait([this](beast::error_code ec) {
        if (ec) return;
        for (const WebSession &s : sessions_.Expire(Clock::now())) EndTrainer(s.id);
        StartSweep();
    });
}

Response App::Answer(const Request &req, http::status status, const std::string &type, std::string body,
                     const char *policy) {
    Response res{status, req.version()};
    res.set(http::field::server, "velmor-web");
    res.set(http::field::content_type, type);
    res.set("Content-Security-Policy", policy);
    res.set("X-Content-Type-Options", "nosniff");
    res.set("Referrer-Policy", "no-referrer");
    res.set(http::field::cache_control, "no-store");
    // This compares pointers, not texts: a caller gets SAMEORIGIN only by passing ReportPolicy
    // itself. The report needs it because the teacher's page shows it in a frame.
    res.set("X-Frame-Options", policy == ReportPolicy ? "SAMEORIGIN" : "DENY");
    res.keep_alive(req.keep_alive());
    res.body() = req.method() == http::verb::head ? std::string() : std::move(body);
    // Sets the length from the body, so it must come after the body is in place. Headers may still
    // be changed later, as Redirect and the static files do.
    res.prepare_payload();
    return res;
}

Response App::Redirect(const Request &req, const std::string &where) {
    // With 303 the browser fetches the target with GET even after a POST, so reloading the page
    // does not send the form again.
    Response res = Answer(req, http::status::see_other, "text/plain; charset=utf-8", "");
    res.set(http::field::location, where);
    return res;
}

std::string App::Cookie(const std::string &name, const std::string &value, bool remove) const {
    // Without a proxy the server speaks plain HTTP, where browsers would generally not send a
    // Secure cookie back. A cookie is removed by sending it again under the same name and path
    // with an age of zero.
    return name + "=" + value + "; Path=/; HttpOnly; SameSite=Strict" + (config_.proxied ? "; Secure" : "") +
           (remove ? "; Max-Age=0" : "");
}

std::string App::Client(const Request &req, const std::string &peer) const {
    // Only the proxy itself is believed, and only its own last entry: the
    // browser may have sent the header with anything in it.
    std::string forwarded = Header(req, "X-Forwarded-For");
    bool local = peer == "127.0.0.1" || peer == "::1";
    if (!config_.proxied || !local || forwarded.empty()) return peer;
    std::string last = forwarded.substr(forwarded.rfind(',') + 1);
    last.erase(0, last.find_first_not_of(' '));
    return last;
}

const WebSession *App::SessionOf(const Request &req) {
    std::string id = CookieValue(Header(req, http::field::cookie), SessionCookie);
    // The pointer belongs to the session table. Work that goes on after the current handler must
    // copy the session or its id.
    return id.empty() ? nullptr : sessions_.Find(id, Clock::now());
}

Response App::Login(const Request &req, const std::string &message, http::status status) {
    // The same fresh token goes into the form and into the cookie. SignIn accepts the form only if
    // both come back equal, which a form on another site cannot arrange.
    std::string token = RandomToken();
    Response res = Answer(req, status, "text/html; charset=utf-8", LoginPage(token, message));
    res.insert(http::field::set_cookie, Cookie(FormCookie, token));
    return res;
}

void App::SignIn(const Request &req, const std::string &peer, Reply reply) {
    auto form = ParseForm(req.body());
    if (!SameToken(form["token"], CookieValue(Header(req, http::field::cookie), FormCookie))) {
        reply(Login(req, "Das Formular war abgelaufen. Bitte noch einmal anmelden.", http::status::forbidden));
        return;
    }
    std::string login = form["login"], password = form["passwort"];
    auto now = Clock::now();
    // Asked before the password is hashed, so a locked login or address costs no time in the pool.
    if (!guard_.Allowed(login, peer, now)) {
        reply(Login(req, "Zu viele Fehlversuche. Bitte in einigen Minuten noch einmal versuchen.",
                    http::status::too_many_requests));
        return;
    }
    // A malformed name is emptied and never reaches the store, but it gets the same answer as a
    // wrong password and is passed to the guard with its address.
    if (!ValidLogin(login)) login.clear();
    // The lambda copies the request and the reply, since Handle's own have gone by the time it
    // runs. The reply also holds the connection open.
    asio::post(hashing_, [this, req, peer, login, password, reply] {
        std::optional<Account> account = login.empty() ? std::nullopt : store_.Verify(login, password);
        // Back to the event loop before the guard, the sessions or the trainers are touched; doing
        // that in the pool would race with other requests.
        asio::post(io_, [this, req, peer, login, account, reply] {
            if (!account) {
                guard_.Failed(login, peer, Clock::now());
                reply(Login(req, "Login oder Passwort ist falsch.", http::status::forbidden));
                return;
            }
            guard_.Succeeded(login);
            std::optional<WebSession> replaced;
            const WebSession *s = sessions_.Open(*account, Clock::now(), replaced);
            // A session displaced by this sign-in loses its trainer too. This comes before the
            // test of s, so it happens even if no place was free.
            if (replaced) EndTrainer(replaced->id);
            if (!s) {
                reply(Login(req, "Es sind schon alle Plätze belegt. Bitte später noch einmal versuchen.",
                            http::status::service_unavailable));
                return;
            }
            Response res = Redirect(req, "/");
            res.insert(http::field::set_cookie, Cookie(SessionCookie, s->id));
            // insert adds a second Set-Cookie line; set would replace the session cookie just
            // added.
            res.insert(http::field::set_cookie, Cookie(FormCookie, "", true));
            reply(std::move(res));
        });
    });
}

Response App::SignOut(const Request &req) {
    const WebSession *s = SessionOf(req);
    // The token is asked for only when there is a session to end. Without one the request merely
    // deletes the cookie and leads back to the login.
    if (s && !SameToken(ParseForm(req.body())["token"], s->csrf))
        return Answer(req, http::status::forbidden, "text/html; charset=utf-8",
                      MessagePage("Abgelehnt", "Das Formular gehört nicht zu dieser Anmeldung."));
    if (s) {
        // Copied, so that Close does not work with a reference into the session it is closing.
        std::string id = s->id;
        EndTrainer(id);
        sessions_.Close(id);
    }
    Response res = Redirect(req, "/");
    res.insert(http::field::set_cookie, Cookie(SessionCookie, "", true));
    return res;
}

void App::EndTrainer(const std::string &sessionId) {
    auto it = trainers_.find(sessionId);
    // The entry is not erased here; the bridge's ended callback does that once the process is
    // collected.
    if (it != trainers_.end()) it->second->End("abgemeldet");
}

std::shared_ptr<Bridge> App::StartTrainer(const WebSession &session, std::string &error) {
    // The pupil's folder in the class store is the trainer's working
    // directory, where it keeps results and history; never a link. It is
    // made as the trainer would make it: in a class store the default ACL
    // lets the teachers read it.
    std::string work = config_.classDir + "/" + session.account.login;
    // An existing folder is the normal case from the second start on, so EEXIST is let through and
    // the test below decides whether it may be used.
    if (mkdir(work.c_str(), 0750) != 0 && errno != EEXIST) {
        error = "Ihr Ordner in der Klasse lässt sich nicht anlegen.";
        return nullptr;
    }
    struct stat st;
    // lstat reports a link as a link, so S_ISDIR fails for it even when it points to a directory.
    // The owner must be the account the server runs under.
    if (lstat(work.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid()) {
        error = "Ihr Ordner in der Klasse ist kein Ordner des Servers.";
        return nullptr;
    }
    TrainerCommand command{config_.trainer, config_.trainerArgs, work, {}};
    // The environment is built from nothing, so variables of the server reach the trainer only if
    // they are named here.
    command.env = {"PATH=" + config_.trainerPath,  "HOME=" + work, "LANG=C.UTF-8", "LC_ALL=C.UTF-8",
                   "TERM=xterm-256color", "VELMOR_LOGIN=" + session.account.login};
    if (!session.account.name.empty()) command.env.push_back("VELMOR_NAME=" + session.account.name);
    // Sanitizer builds report where their tests look for it.
    for (const char *name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
        if (const char *value = getenv(name)) command.env.push_back(std::string(name) + "=" + value);
    auto trainer = std::make_unique<TrainerProcess>();
    if (!trainer->Start(command, error)) return nullptr;
    std::string id = session.id;
    // The session may have a newer trainer by the time this one is collected.
    auto bridge = std::make_shared<Bridge>(io_, std::move(trainer), [this, id](const Bridge *ended) {
        auto it = trainers_.find(id);
        if (it != trainers_.end() && it->second.get() == ended) trainers_.erase(it);
    });
    // Entered before Start, so that the ended callback finds its entry whenever it comes. A bridge
    // still ending under the same id is replaced here, which is why the callback compares pointers
    // before erasing.
    trainers_[id] = bridge;
    bridge->Start();
    return bridge;
}

std::shared_ptr<Bridge> App::TrainerOf(const WebSession &session, std::string &error) {
    auto it = trainers_.find(session.id);
    // A page that reconnects gets its running trainer back. One that is already ending is not
    // reused; a new one takes its place.
    if (it != trainers_.end() && it->second->Running()) return it->second;
    return StartTrainer(session, error);
}

Response App::Teacher(const Request &req, const WebSession &session, const std::string &message) {
    std::vector<Typist> typing;
    // LastKey is a steady_clock time, so the difference has to be taken with that clock, whatever
    // Clock is.
    auto now = std::chrono::steady_clock::now();
    for (const WebSession &s : sessions_.All()) {
        auto it = trainers_.find(s.id);
        if (it == trainers_.end() || !it->second->Running()) continue;
        long idle = std::chrono::duration_cast<std::chrono::seconds>(now - it->second->LastKey()).count();
        typing.push_back({s.account.login, s.account.name, idle});
    }
    std::vector<Account> accounts, pupils;
    std::string error;
    store_.Load(accounts, error);
    for (const Account &a : accounts)
        if (a.role == Role::Pupil) pupils.push_back(a);
    // A failure to load the accounts takes the place of the message passed in, even one about a
    // successful reset; the page then offers the pupils read so far.
    return Answer(req, http::status::ok, "text/html; charset=utf-8",
                  TeacherPage(session, typing, pupils, error.empty() ? message : error));
}

void App::ResetPassword(const Request &req, const WebSession &session, Reply reply) {
    auto form = ParseForm(req.body());
    if (!SameToken(form["token"], session.csrf)) {
        reply(Answer(req, http::status::forbidden, "text/html; charset=utf-8",
                     MessagePage("Abgelehnt", "Das Formular gehört nicht zu dieser Anmeldung.")));
        return;
    }
    // A copy, because the session may expire or be closed while the password is being hashed, and
    // the page is built only afterwards.
    WebSession teacher = session;
    std::string login = form["login"], password = form["passwort"];
    asio::post(hashing_, [this, req, teacher, login, password, reply] {
        std::string error;
        bool ok = store_.Reset(Role::Pupil, login, password, error);
        asio::post(io_, [this, req, teacher, login, ok, error, reply] {
            reply(Teacher(req, teacher, ok ? "Das Passwort von " + login + " ist neu gesetzt." : error));
        });
    });
}

// Runs the class report on the class directory and the pupils' folders in
// it; the report writes into a private temporary folder.
Response App::Report(const Request &req, bool csv) {
    std::vector<std::string> args{config_.report};
    // mkdtemp writes the final name over the X characters, so this must be an array and not a
    // pointer to a literal.
    char temp[] = "/tmp/velmor-web-XXXXXX";
    if (!mkdtemp(temp))
        return Answer(req, http::status::internal_server_error, "text/html; charset=utf-8",
                      MessagePage("Fehler", "Kein Platz für den Bericht."));
    std::string out = std::string(temp) + (csv ? "/bericht.csv" : "/bericht.html");
    // For a CSV the call becomes: program, --csv, output file, --, class directory, then the
    // pupils' folders. After "--" only paths follow.
    args.insert(args.end(), {csv ? "--csv" : "--html", out, "--", config_.classDir});
    std::error_code ec;
    std::vector<std::string> folders;
    for (fs::directory_iterator it(config_.classDir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_directory(ec) && !it->is_symlink(ec) && ValidLogin(it->path().filename().string()))
            folders.push_back(it->path().string());
    // Directory order is arbitrary; sorting gives the report the same sequence of folders on each
    // run.
    std::sort(folders.begin(), folders.end());
    args.insert(args.end(), folders.begin(), folders.end());
    std::vector<char *> argv;
    // argv points into the strings of args, so args must be complete by now: adding to it later
    // could move the strings and leave these pointers dangling.
    for (std::string &a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    char *noEnv[] = {nullptr};
    std::string body;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), noEnv) == 0) {
        // The exit status is not asked for. Success is judged by the output file: if it is missing
        // or empty, body stays empty and the error page follows.
        waitpid(pid, nullptr, 0);
        ReadWhole(out, body);
    }
    posix_spawn_file_actions_destroy(&actions);
    // The report is in memory by now, so the folder can go on success and failure alike. The error
    // code overload keeps a failed removal from throwing.
    fs::remove_all(temp, ec);
    if (body.empty())
        return Answer(req, http::status::internal_server_error, "text/html; charset=utf-8",
                      MessagePage("Fehler", "Der Klassenbericht ließ sich nicht erstellen."));
    if (!csv) return Answer(req, http::status::ok, "text/html; charset=utf-8", body, ReportPolicy);
    Response res = Answer(req, http::status::ok, "text/csv; charset=utf-8", body);
    res.set(http::field::content_disposition, "attachment; filename=\"klassenbericht.csv\"");
    return res;
}

void App::Handle(Request req, const std::string &peer, beast::tcp_stream &stream, Reply reply, bool &upgraded) {
    std::string target(req.target().data(), req.target().size());
    // Only the path decides: "/trainer?x=1" becomes "/trainer", and without a question mark npos
    // keeps the whole target.
    std::string path = target.substr(0, target.find('?'));
    bool get = req.method() == http::verb::get || req.method() == http::verb::head;
    bool post = req.method() == http::verb::post;
    const WebSession *s = SessionOf(req);
    bool teacher = s && s->account.role == Role::Teacher;
    auto page = [&](const char *title, const char *text, http::status status) {
        reply(Answer(req, status, "text/html; charset=utf-8", MessagePage(title, text)));
    };
    // The order of the branches carries the access rules. Files, login and sign-out come first and
    // need no session; the next branch sends callers without one away, so later branches may use
    // *s; the teacher's pages follow the test that turns pupils back.
    if (get && files_.count(path)) {
        const StaticFile &f = files_[path];
        Response res = Answer(req, http::status::ok, f.type, f.body);
        res.set(http::field::cache_control, "max-age=3600");
        reply(std::move(res));
    } else if (get && path == "/") {
        reply(s ? Redirect(req, teacher ? "/lehrer" : "/trainer") : Login(req, ""));
    } else if (post && path == "/anmelden") {
        SignIn(req, Client(req, peer), reply);
    } else if (post && path == "/abmelden") {
        reply(SignOut(req));
    } else if (!s && (path == "/trainer" || path == "/ws" || path.rfind("/lehrer", 0) == 0)) {
        reply(Redirect(req, "/"));
    } else if (get && path == "/trainer") {
        reply(teacher ? Redirect(req, "/lehrer")
                      : Answer(req, http::status::ok, "text/html; charset=utf-8", TrainerPage(*s)));
    } else if (path == "/ws" && websocket::is_upgrade(req) && !teacher) {
        // A page of another site cannot borrow the pupil's session.
        std::string host = Header(req, http::field::host), origin = Header(req, http::field::origin);
        if (origin != "http://" + host && origin != "https://" + host) {
            page("Abgelehnt", "Diese Verbindung kommt nicht von der Seite des Trainers.", http::status::forbidden);
            return;
        }
        std::string error;
        std::shared_ptr<Bridge> bridge = TrainerOf(*s, error);
        upgraded = true;
        // The socket can outlive the session, so its callback keeps the id and looks the session
        // up anew instead of holding the pointer.
        std::string id = s->id;
        auto socket = std::make_shared<TerminalSocket>(std::move(stream),
                                                       [this, id] { sessions_.Find(id, Clock::now()); });
        if (bridge)
            socket->Accept(req, bridge);
        else
            socket->Refuse(req, error);
    } else if (!teacher && path.rfind("/lehrer", 0) == 0) {
        page("Abgelehnt", "Diese Seite ist für Lehrkräfte.", http::status::forbidden);
    } else if (get && path == "/lehrer") {
        reply(Teacher(req, *s, ""));
    } else if (get && (path == "/lehrer/bericht" || path == "/lehrer/bericht.csv")) {
        reply(Report(req, path == "/lehrer/bericht.csv"));
    } else if (post && path == "/lehrer/passwort") {
        ResetPassword(req, *s, reply);
    } else if (!get && !post) {
        page("Abgelehnt", "Diese Anfrage kennt der Server nicht.", http::status::method_not_allowed);
    } else {
        page("Nicht gefunden", "Diese Seite gibt es nicht.", http::status::not_found);
    }
}

class HttpConnection : public std::enable_shared_from_this<HttpConnection> {
public:
    HttpConnection(tcp::socket socket, App &app) : stream_(std::move(socket)), app_(app) {
        beast::error_code ec;
        // With an error code a peer that has already gone does not throw; the address is then
        // merely the unspecified one.
        peer_ = stream_.socket().remote_endpoint(ec).address().to_string();
    }

    void Read() {
        // A parser serves one message, so each request gets a new one. buffer_ is kept, as it may
        // already hold the beginning of the next request.
        parser_.emplace();
        parser_->header_limit(16 * 1024);
        parser_->body_limit(16 * 1024);
        // The limit also covers a kept-open connection waiting for its next request. Running out
        // of time or over a size limit ends in the error branch, which closes without an answer.
        stream_.expires_after(std::chrono::seconds(30));
        http::async_read(stream_, buffer_, *parser_, [self = shared_from_this()](beast::error_code ec, size_t) {
            if (ec) {
                self->Close();
                return;
            }
            bool upgraded = false;
            // The answer may be worked out elsewhere; it holds the connection.
            self->app_.Handle(
                self->parser_->release(), self->peer_, self->stream_,
                [self](Response res) { self->Write(std::move(res)); }, upgraded);
        });
    }

private:
    void Write(Response res) {
        // async_write does not copy the message, so the handler shares ownership and keeps it
        // alive until the last byte is out.
        auto response = std::make_shared<Response>(std::move(res));
        http::async_write(stream_, *response, [self = shared_from_this(), response](beast::error_code ec, size_t) {
            if (ec || !response->keep_alive()) {
                self->Close();
                return;
            }
            // The next request is read only after this answer is written, so answers keep the
            // order of the requests.
            self->Read();
        });
    }

    void Close() {
        beast::error_code ec;
        // Ends the sending side; the socket itself closes when the last handler lets go of this
        // object.
        stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
    }

    beast::tcp_stream stream_;
    App &app_;
    std::string peer_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
};

void Accept(tcp::acceptor &acceptor, App &app) {
    // The handler keeps references to acceptor and app, which live in RunServer until the loop has
    // ended. It sets up the next accept itself, so connections keep coming in.
    acceptor.async_accept([&acceptor, &app](beast::error_code ec, tcp::socket socket) {
        if (!ec) std::make_shared<HttpConnection>(std::move(socket), app)->Read();
        Accept(acceptor, app);
    });
}

} // namespace

bool RunServer(const ServerConfig &config, std::string &error) {
    asio::io_context io;
    App app(io, config);
    if (!app.LoadFiles(error)) return false;
    beast::error_code ec;
    // Takes numeric addresses only; a host name such as "localhost" is not looked up and gives the
    // error below.
    auto address = asio::ip::make_address(config.address, ec);
    if (ec) {
        error = "Keine gültige Adresse: " + config.address;
        return false;
    }
    tcp::acceptor acceptor(io);
    tcp::endpoint endpoint(address, config.port);
    acceptor.open(endpoint.protocol(), ec);
    // Has to be set before bind, so that a restarted server gets its port back while old
    // connections are still timing out. Each step runs only if the one before succeeded, so ec
    // keeps the first error.
    if (!ec) acceptor.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) acceptor.bind(endpoint, ec);
    if (!ec) acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        error = "Kann nicht auf " + config.address + ":" + std::to_string(config.port) + " hören: " + ec.message();
        return false;
    }
    Accept(acceptor, app);
    app.StartSweep();
    // SIGTERM and SIGINT end the server; the trainers end with it.
    asio::signal_set stop(io, SIGTERM, SIGINT);
    stop.async_wait([&io](beast::error_code, int) { io.stop(); });
    // Handlers run on this one thread until stop is called; the objects above are then destroyed
    // in reverse order, the App before the io_context it uses.
    io.run();
    return true;
}
