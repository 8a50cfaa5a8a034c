// Linux speech: utterances reach a fake speech-dispatcher over SSIP; without the library or the service the game says so once.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/linux/linux_speech.h"
#include "support/temp_data.h"

namespace {

// A speech-dispatcher that answers the SSIP text protocol and keeps what it was asked to say.
class FakeSpeechd {
 public:
  explicit FakeSpeechd(const std::string& path) : path_(path) {
    unlink(path.c_str());
    fd_ = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::snprintf(a.sun_path, sizeof a.sun_path, "%s", path.c_str());
    if (bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd_, 4) != 0) {
      close(fd_);
      fd_ = -1;
      return;
    }
    thread_ = std::thread([this] { Serve(); });
  }
  ~FakeSpeechd() { Stop(); }
  bool ok() const { return fd_ >= 0; }
  // Closes the socket and every connection: the service has gone.
  void Stop() {
    if (fd_ < 0) return;
    stopping_ = true;
    shutdown(fd_, SHUT_RDWR);
    close(fd_);
    fd_ = -1;
    {
      std::lock_guard<std::mutex> hold(lock_);
      if (client_ >= 0) shutdown(client_, SHUT_RDWR);
    }
    if (thread_.joinable()) thread_.join();
    unlink(path_.c_str());
  }
  std::vector<std::string> Spoken() {
    std::lock_guard<std::mutex> hold(lock_);
    return spoken_;
  }
  int Cancels() {
    std::lock_guard<std::mutex> hold(lock_);
    return cancels_;
  }
  // Waits up to `ms` for `n` spoken messages.
  bool WaitFor(size_t n, int ms = 5000) {
    for (int i = 0; i < ms / 10; ++i) {
      if (Spoken().size() >= n) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

 private:
  void Serve() {
    while (!stopping_) {
      const int c = accept(fd_, nullptr, nullptr);
      if (c < 0) return;
      {
        std::lock_guard<std::mutex> hold(lock_);
        client_ = c;
      }
      Talk(c);
      {
        std::lock_guard<std::mutex> hold(lock_);
        client_ = -1;
      }
      close(c);
    }
  }
  void Send(int c, const char* text) { (void)!send(c, text, std::string(text).size(), MSG_NOSIGNAL); }
  // One connection: commands one per line; after SPEAK, text lines up to a lone "." (a line
  // starting with a dot has it doubled).
  void Talk(int c) {
    std::string buffer, message;
    bool data = false;
    char chunk[512];
    for (;;) {
      const ssize_t n = read(c, chunk, sizeof chunk);
      if (n <= 0) return;
      buffer.append(chunk, static_cast<size_t>(n));
      size_t end;
      while ((end = buffer.find("\r\n")) != std::string::npos) {
        std::string line = buffer.substr(0, end);
        buffer.erase(0, end + 2);
        if (data) {
          if (line == ".") {
            data = false;
            {
              std::lock_guard<std::mutex> hold(lock_);
              spoken_.push_back(message);
            }
            Send(c, "225-1\r\n225 OK MESSAGE QUEUED\r\n");
            continue;
          }
          if (line.rfind("..", 0) == 0) line.erase(0, 1);
          message += (message.empty() ? "" : "\n") + line;
          continue;
        }
        std::string upper = line;
        for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        if (upper == "SPEAK") {
          data = true;
          message.clear();
          Send(c, "230 OK RECEIVING DATA\r\n");
        } else if (upper.rfind("CANCEL", 0) == 0) {
          {
            std::lock_guard<std::mutex> hold(lock_);
            ++cancels_;
          }
          Send(c, "213 OK CANCELED\r\n");
        } else if (upper == "QUIT") {
          Send(c, "231 HAPPY HACKING\r\n");
          return;
        } else {
          Send(c, "200 OK\r\n");
        }
      }
    }
  }

  std::string path_;
  int fd_ = -1;
  int client_ = -1;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
  std::mutex lock_;
  std::vector<std::string> spoken_;
  int cancels_ = 0;
};

// The speech thread and its connection live for the whole process: each case runs in a child
// of its own and reports through its exit code and stderr.
class LinuxSpeech : public TempDataTest {
 protected:
  // stderr of the child from now on, to read back what the game told; the real one is kept
  // for the report.
  void CatchStderr() {
    errPath_ = Root() + "/stderr.txt";
    realErr_ = dup(2);
    if (!std::freopen(errPath_.c_str(), "w", stderr)) std::_Exit(9);
    std::setvbuf(stderr, nullptr, _IONBF, 0);
  }
  std::string Told() {
    std::FILE* f = std::fopen(errPath_.c_str(), "r");
    std::string text;
    if (!f) return text;
    char buf[512];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    std::fclose(f);
    return text;
  }
  static int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
  // Ends the child: 0 when `ok`, else 1 with `why` on the real stderr.
  [[noreturn]] void Report(bool ok, const std::string& why) {
    if (!ok) {
      const std::string line = why + "\n";
      (void)!write(realErr_ >= 0 ? realErr_ : 2, line.data(), line.size());
    }
    std::_Exit(ok ? 0 : 1);
  }
  int realErr_ = -1;
  std::string errPath_;
};

TEST_F(LinuxSpeech, AskedUtterancesReachTheServiceEachCuttingOffTheLast) {
  EXPECT_EXIT(
      {
        const std::string socketPath = Root() + "/speechd.sock";
        FakeSpeechd fake(socketPath);
        if (!fake.ok()) Report(false, "no socket");
        setenv("SPEECHD_ADDRESS", ("unix_socket:" + socketPath).c_str(), 1);
        unsetenv("DBUS_SESSION_BUS_ADDRESS");  // no desktop session: no screen reader setting
        CatchStderr();
        LinuxSpeak("Queen of hearts, face up", true);
        if (!fake.WaitFor(1)) Report(false, "the first utterance never came: " + Told());
        LinuxSpeak("Not asked and no screen reader: dropped", false);
        LinuxSpeak(".5 points\nand a dotted line", true);
        if (!fake.WaitFor(2)) Report(false, "the second asked utterance never came");
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const std::vector<std::string> said = fake.Spoken();
        if (said.size() != 2) Report(false, "said " + std::to_string(said.size()) + " times");
        if (said[0] != "Queen of hearts, face up") Report(false, "first: " + said[0]);
        if (said[1] != ".5 points\nand a dotted line") Report(false, "second: " + said[1]);
        if (fake.Cancels() < 2) Report(false, "no cancel before each utterance");
        if (!Told().empty()) Report(false, "told: " + Told());
        // The service goes away: the game plays on, says so once, and nothing blocks.
        fake.Stop();
        LinuxSpeak("into nothing", true);
        LinuxSpeak("into nothing again", true);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const std::string told = Told();
        if (Count(told, "tavro: no speech:") != 1) Report(false, "told about the lost service: " + told);
        Report(true, "");
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(LinuxSpeech, GnomesScreenReaderSettingTurnsSpeechOnWithoutSpeak) {
  // GNOME's setting read through GIO's key file backend, as the desktop's dconf would answer it.
  if (!std::ifstream("/usr/share/glib-2.0/schemas/org.gnome.desktop.a11y.applications.gschema.xml"))
    GTEST_SKIP() << "GNOME's desktop schemas are not installed (gsettings-desktop-schemas)";
  for (const bool on : {true, false}) {
    SCOPED_TRACE(on ? "on" : "off");
    WriteTestFile("config/glib-2.0/settings/keyfile",
                  std::string("[org/gnome/desktop/a11y/applications]\nscreen-reader-enabled=") + (on ? "true" : "false") + "\n");
    EXPECT_EXIT(
        {
          const std::string socketPath = Root() + "/speechd.sock";
          FakeSpeechd fake(socketPath);
          if (!fake.ok()) Report(false, "no socket");
          setenv("SPEECHD_ADDRESS", ("unix_socket:" + socketPath).c_str(), 1);
          setenv("GSETTINGS_BACKEND", "keyfile", 1);
          setenv("XDG_CONFIG_HOME", (Root() + "/config").c_str(), 1);
          setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + Root() + "/no-bus").c_str(), 1);  // a session
          CatchStderr();
          LinuxSpeak("Queen of hearts, face up", false);
          const bool heard = fake.WaitFor(1, on ? 5000 : 700);
          if (heard != on) Report(false, std::string(heard ? "said" : "not said") + ": " + Told());
          Report(true, "");
        },
        ::testing::ExitedWithCode(0), "");
  }
}

TEST_F(LinuxSpeech, WithoutTheLibraryOrTheServiceTheGameIsSilentAndSaysSoOnce) {
  const struct {
    const char* name;
    const char* library;  // null: the real one
    const char* told;
  } cases[] = {
      {"no library", "libnot-speechd.so.9", "libspeechd.so.2 could not be loaded"},
      {"no service", nullptr, "speech-dispatcher did not answer"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EXIT(
        {
          if (c.library) setenv("TAVRO_TEST_SPEECHD_LIBRARY", c.library, 1);
          setenv("SPEECHD_ADDRESS", ("unix_socket:" + Root() + "/nobody.sock").c_str(), 1);
          CatchStderr();
          for (int i = 0; i < 3; ++i) {
            LinuxSpeak("Deal", true);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
          }
          LinuxSpeak("Not asked", false);
          std::this_thread::sleep_for(std::chrono::milliseconds(200));
          const std::string told = Told();
          Report(Count(told, "tavro: no speech:") == 1 && Count(told, c.told) == 1, "told: " + told);
        },
        ::testing::ExitedWithCode(0), "");
  }
}

}  // namespace
