// The tessivar-sim program: it tells where it listens and answers there.
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "SimTestIo.h"

namespace {

// The environment variable wins. Otherwise the path is built from the test's own place: a test at
// /b/tests gives /b/sim/tessivar-sim.
std::string ProgramPath()
{
    if (const char* path = std::getenv("TESSIVAR_SIM_PROGRAM"))
        return path;
    char exe[4096] = {};
    // readlink writes no closing zero, so the string below is built from the returned length.
    ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    std::string dir = n > 0 ? std::string(exe, static_cast<size_t>(n)) : std::string();
    return dir.substr(0, dir.rfind('/')) + "/sim/tessivar-sim";
}

// A started program and the read end of its output. The caller must wait for pid and close out;
// both stay -1 if no pipe could be made.
struct Child {
    pid_t pid = -1;
    int out = -1;
};

// Starts the simulator with stdout and stderr joined in one pipe, so a test sees banner, help and
// error text alike. The parent closes its write end; otherwise the pipe would never report its end
// after the child exits. A failed execv shows up as exit code 127.
Child Spawn(const std::vector<std::string>& args)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return {};
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeFds[1], 1);
        ::dup2(pipeFds[1], 2);
        ::close(pipeFds[0]);
        std::vector<char*> argv;
        std::string program = ProgramPath();
        argv.push_back(program.data());
        // execv wants writable character pointers, and args is const. The pointers in argv point
        // into this copy, so it must stay unchanged until execv.
        std::vector<std::string> copy = args;
        for (std::string& a : copy)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    return {pid, pipeFds[0]};
}

// Blocks until the child ends. A child killed by a signal gives -1, so the 0 expected after
// SIGTERM means the program caught the signal and left by itself.
int Wait(pid_t pid)
{
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST(SimProgram, PrintsWhereItListensAndAnswersThere)
{
    // With port 0 the number isn't known beforehand, so the test has to take it from the banner.
    Child child = Spawn({"--tcp", "0", "--pty", "--model", "QEL-4203", "--serial", "", "--firmware", "T1.10",
                         "--terminator", "lf", "--da-option"});
    ASSERT_GT(child.pid, 0);
    // Waiting for a line end after the PTY mark matters: the output may arrive in pieces, and the
    // path could otherwise be cut short.
    std::string banner = simtest::ReadUntil(child.out, 10000, [](const std::string& t) {
        return t.find("TCP:") != std::string::npos && t.find("PTY:") != std::string::npos &&
               t.find('\n', t.find("PTY:")) != std::string::npos;
    });
    const std::string tcpMark = "TCP: 127.0.0.1 port ";
    const std::string ptyMark = "PTY: /dev/";
    size_t tcp = banner.find(tcpMark);
    size_t pty = banner.find(ptyMark);
    ASSERT_NE(tcp, std::string::npos) << banner;
    ASSERT_NE(pty, std::string::npos) << banner;
    int tcpPort = std::atoi(banner.c_str() + tcp + tcpMark.size());
    // The 5 skips "PTY: " but keeps the leading /dev/. The path ends at the first blank or line
    // end.
    std::string ptyPath = banner.substr(pty + 5, banner.find_first_of(" \n", pty + 5) - pty - 5);

    int fd = simtest::ConnectLoopback(tcpPort);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(simtest::WriteText(fd, "*IDN?\r\n\r\n"));
    EXPECT_EQ(simtest::ReadLine(fd, 5000), "QEL,QEL-4203,,T1.10\r\n");
    ASSERT_TRUE(simtest::WriteText(fd, "*OPT?\r\n\r\n"));
    EXPECT_EQ(simtest::ReadLine(fd, 5000), "DA12\r\n");
    ::close(fd);

    // O_NOCTTY keeps the pseudo-terminal from becoming the test's controlling terminal.
    int port = ::open(ptyPath.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(port, 0);
    termios attributes{};
    ::tcgetattr(port, &attributes);
    ::cfmakeraw(&attributes);
    ::tcsetattr(port, TCSANOW, &attributes);
    ASSERT_TRUE(simtest::WriteText(port, ":RECALL:WARN?\r\n"));
    // The lf option shows here on the serial side, while the TCP replies above still end in CR LF.
    EXPECT_EQ(simtest::ReadLine(port, 5000, "\n"), "00000000\n");
    ::close(port);

    ::kill(child.pid, SIGTERM);
    EXPECT_EQ(Wait(child.pid), 0);
    ::close(child.out);
}

TEST(SimProgram, HelpAndBadOptions)
{
    Child help = Spawn({"--help"});
    // The condition never holds, so no text in the output can stop the read early.
    std::string text = simtest::ReadUntil(help.out, 5000, [](const std::string&) { return false; });
    EXPECT_EQ(Wait(help.pid), 0);
    EXPECT_NE(text.find("Usage: tessivar-sim"), std::string::npos);
    EXPECT_NE(text.find("--gpib-socket"), std::string::npos);
    ::close(help.out);

    // An unknown option, a missing value, a port that is no number and an unknown terminator. The
    // first element spells out its type because nested braces alone give the loop no type to
    // deduce.
    for (std::vector<std::string> args :
         {std::vector<std::string>{"--bogus"}, {"--tcp"}, {"--tcp", "x"}, {"--terminator", "crcr"}}) {
        Child bad = Spawn(args);
        simtest::ReadUntil(bad.out, 5000, [](const std::string&) { return false; });
        EXPECT_EQ(Wait(bad.pid), 2) << args[0];
        ::close(bad.out);
    }
}
