// The link between one trainer in its pseudo-terminal and the browser's
// WebSocket: the screen goes out as bytes, keys come in as short texts.
// A trainer outlives a broken connection for a while, so that a pupil
// whose WLAN drops gets it back where it was.
#pragma once

#include <boost/asio/posix/stream_descriptor.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/websocket/stream.hpp>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "trainer.h"

class TerminalSocket;

class Bridge : public std::enable_shared_from_this<Bridge> {
public:
    // How long a trainer waits for its pupil after a connection broke.
    static constexpr std::chrono::seconds Grace{60};

    Bridge(boost::asio::io_context &io, std::unique_ptr<TrainerProcess> trainer, std::function<void(const Bridge *)> ended);

    void Start();
    // The socket that shows the trainer from now on; an earlier one is closed.
    void Attach(const std::shared_ptr<TerminalSocket> &socket);
    // The socket is gone: a closed page ends the trainer, a broken
    // connection leaves it waiting for the grace time.
    void Detach(const TerminalSocket *socket, bool closedByPage);
    void Key(std::string keys);
    // Ends the trainer and closes its socket with the reason; the ended
    // callback follows once the process is collected.
    void End(const std::string &reason = "ende");

    bool Running() const { return !ending_; }
    std::chrono::steady_clock::time_point LastKey() const { return lastKey_; }

private:
    void ReadScreen();
    void WriteKeys();
    void Collect(int tries);

    std::unique_ptr<TrainerProcess> trainer_;
    boost::asio::posix::stream_descriptor pty_;
    boost::asio::steady_timer grace_, collect_, redraw_;
    std::function<void(const Bridge *)> ended_;
    std::weak_ptr<TerminalSocket> socket_;
    std::deque<std::string> keys_;
    char screen_[4096];
    bool ending_ = false;
    // Whether a page has shown this trainer before.
    bool shown_ = false;
    std::chrono::steady_clock::time_point lastKey_;
};

class TerminalSocket : public std::enable_shared_from_this<TerminalSocket> {
public:
    // The longest message that can be one key press or one composed
    // character; a paste is no typing.
    static constexpr size_t MaxKeys = 64;
    // Screen updates waiting for a slow page, far more than a typist makes.
    static constexpr size_t MaxQueued = 4096;

    TerminalSocket(boost::beast::tcp_stream stream, std::function<void()> touched);

    void Accept(const boost::beast::http::request<boost::beast::http::string_body> &request,
                std::shared_ptr<Bridge> bridge);
    // Takes the connection only to say why there is no trainer for it.
    void Refuse(const boost::beast::http::request<boost::beast::http::string_body> &request,
                const std::string &reason);
    void Send(std::string screen);
    // Closes with a reason the page shows: "ende" when the trainer ended,
    // "abgemeldet" when its session did, "anderswo" when another page took
    // it over. A refused message closes with the policy code.
    void Close(const std::string &reason, boost::beast::websocket::close_code code =
                                              boost::beast::websocket::close_code::normal);

private:
    void Read();
    void Write();
    void SendClose();
    void Configure();

    boost::beast::websocket::stream<boost::beast::tcp_stream> ws_;
    boost::beast::flat_buffer in_;
    std::deque<std::string> out_;
    std::shared_ptr<Bridge> bridge_;
    std::function<void()> touched_;
    bool closing_ = false;
    boost::beast::websocket::close_reason closeWhy_;
};
