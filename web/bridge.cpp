#include "bridge.h"

#include <boost/asio/write.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/websocket/error.hpp>

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;

Bridge::Bridge(asio::io_context &io, std::unique_ptr<TrainerProcess> trainer, std::function<void(const Bridge *)> ended)
    : trainer_(std::move(trainer)), pty_(io, trainer_->ReleaseFd()), grace_(io), collect_(io), redraw_(io),
      ended_(std::move(ended)), lastKey_(std::chrono::steady_clock::now()) {}

void Bridge::Start() { ReadScreen(); }

void Bridge::ReadScreen() {
    pty_.async_read_some(asio::buffer(screen_), [self = shared_from_this()](beast::error_code ec, size_t n) {
        // The terminal reports an error once the trainer has ended.
        if (ec) {
            self->End();
            return;
        }
        if (auto socket = self->socket_.lock()) socket->Send(std::string(self->screen_, n));
        self->ReadScreen();
    });
}

void Bridge::Attach(const std::shared_ptr<TerminalSocket> &socket) {
    if (ending_) {
        socket->Close("ende");
        return;
    }
    grace_.cancel();
    auto earlier = socket_.lock();
    socket_ = socket;
    if (earlier) earlier->Close("anderswo");
    if (!shown_) {
        shown_ = true;
        return;
    }
    // A page that comes back has missed what was drawn meanwhile: a change
    // of size and back makes the trainer draw everything again.
    ResizeTerminal(pty_.native_handle(), 81, 25);
    redraw_.expires_after(std::chrono::milliseconds(150));
    redraw_.async_wait([self = shared_from_this()](beast::error_code ec) {
        if (!ec && !self->ending_) ResizeTerminal(self->pty_.native_handle(), 80, 25);
    });
}

void Bridge::Detach(const TerminalSocket *socket, bool closedByPage) {
    if (socket_.lock().get() != socket) return;
    socket_.reset();
    if (closedByPage) {
        End();
        return;
    }
    grace_.expires_after(Grace);
    grace_.async_wait([self = shared_from_this()](beast::error_code ec) {
        if (!ec) self->End();
    });
}

void Bridge::Key(std::string keys) {
    if (ending_) return;
    lastKey_ = std::chrono::steady_clock::now();
    keys_.push_back(std::move(keys));
    if (keys_.size() == 1) WriteKeys();
}

void Bridge::WriteKeys() {
    asio::async_write(pty_, asio::buffer(keys_.front()), [self = shared_from_this()](beast::error_code ec, size_t) {
        if (ec) {
            self->keys_.clear();
            return;
        }
        self->keys_.pop_front();
        if (!self->keys_.empty()) self->WriteKeys();
    });
}

void Bridge::End(const std::string &reason) {
    if (ending_) return;
    ending_ = true;
    grace_.cancel();
    redraw_.cancel();
    if (auto socket = socket_.lock()) socket->Close(reason);
    socket_.reset();
    trainer_->Hangup();
    Collect(0);
}

void Bridge::Collect(int tries) {
    if (trainer_->Reap()) {
        beast::error_code ignored;
        pty_.close(ignored);
        ended_(this);
        return;
    }
    // A trainer that does not end on the hangup within two seconds is killed.
    if (tries == 40) trainer_->Kill();
    collect_.expires_after(std::chrono::milliseconds(50));
    collect_.async_wait([self = shared_from_this(), tries](beast::error_code) { self->Collect(tries + 1); });
}

namespace {

// Only a connection that fell silent is taken for broken, as a closed
// laptop lid or a lost WLAN leaves it. A closing frame, an end or a reset
// of the connection is a page that was left or a tab that was closed.
bool Broken(const beast::error_code &ec) { return ec == beast::error::timeout; }

} // namespace

TerminalSocket::TerminalSocket(beast::tcp_stream stream, std::function<void()> touched)
    : ws_(std::move(stream)), touched_(std::move(touched)) {}

void TerminalSocket::Accept(const beast::http::request<beast::http::string_body> &request,
                            std::shared_ptr<Bridge> bridge) {
    bridge_ = std::move(bridge);
    Configure();
    ws_.async_accept(request, [self = shared_from_this()](beast::error_code ec) {
        if (ec) return;
        self->bridge_->Attach(self);
        self->Read();
    });
}

void TerminalSocket::Refuse(const beast::http::request<beast::http::string_body> &request,
                            const std::string &reason) {
    Configure();
    ws_.async_accept(request, [self = shared_from_this(), reason](beast::error_code ec) {
        if (!ec) self->Close(reason, websocket::close_code::try_again_later);
    });
}

void TerminalSocket::Configure() {
    beast::get_lowest_layer(ws_).expires_never();
    websocket::stream_base::timeout timeout{};
    timeout.handshake_timeout = std::chrono::seconds(30);
    timeout.idle_timeout = std::chrono::seconds(20);
    timeout.keep_alive_pings = true;
    ws_.set_option(timeout);
    ws_.read_message_max(MaxKeys);
    ws_.binary(true);
}

void TerminalSocket::Read() {
    ws_.async_read(in_, [self = shared_from_this()](beast::error_code ec, size_t n) {
        if (ec) {
            self->bridge_->Detach(self.get(), !Broken(ec));
            return;
        }
        std::string keys = beast::buffers_to_string(self->in_.data());
        self->in_.consume(n);
        if (!self->ws_.got_text() || keys.find('\0') != std::string::npos) {
            self->Close("keine Taste", websocket::close_code::policy_error);
        } else {
            self->touched_();
            self->bridge_->Key(std::move(keys));
        }
        self->Read();
    });
}

void TerminalSocket::Send(std::string screen) {
    if (closing_) return;
    // A page that does not take its screen any more is not kept in memory.
    if (out_.size() >= MaxQueued) {
        Close("überlastet", websocket::close_code::policy_error);
        return;
    }
    out_.push_back(std::move(screen));
    if (out_.size() == 1) Write();
}

void TerminalSocket::Write() {
    ws_.async_write(asio::buffer(out_.front()), [self = shared_from_this()](beast::error_code ec, size_t) {
        if (ec) {
            self->out_.clear();
            return;
        }
        self->out_.pop_front();
        if (!self->out_.empty())
            self->Write();
        else if (self->closing_)
            self->SendClose();
    });
}

void TerminalSocket::Close(const std::string &reason, websocket::close_code code) {
    if (closing_) return;
    closing_ = true;
    closeWhy_ = websocket::close_reason(code, reason);
    // Beast has one write at a time: the close frame follows one under way.
    if (out_.empty()) {
        SendClose();
    } else {
        out_.resize(1);
    }
}

void TerminalSocket::SendClose() {
    ws_.async_close(closeWhy_, [self = shared_from_this()](beast::error_code) {});
}
