// Appends its arguments as one line of JSON to the file "<its own path>.log", then waits for the number of
// milliseconds in "<its own path>.delay", if there is one, and ends.

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace {

std::string OwnPath()
{
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, std::size_t(length)) : std::string();
}

std::string Quoted(const char *text)
{
    std::string quoted = "\"";
    for (const unsigned char *at = reinterpret_cast<const unsigned char *>(text); *at; ++at) {
        if (*at == '"' || *at == '\\') {
            quoted += '\\';
            quoted += char(*at);
        } else if (*at < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", *at);
            quoted += escaped;
        } else {
            quoted += char(*at);
        }
    }
    return quoted + '"';
}

} // namespace

int main(int argc, char **argv)
{
    const std::string self = OwnPath();
    std::string line = "[";
    for (int index = 1; index < argc; ++index)
        line += (index > 1 ? "," : "") + Quoted(argv[index]);
    line += "]\n";
    // One write to a file opened for appending, so that programs started at once never mix their lines.
    const int log = open((self + ".log").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (log < 0 || write(log, line.data(), line.size()) != ssize_t(line.size()))
        return 1;
    close(log);
    std::ifstream delay(self + ".delay");
    if (long milliseconds = 0; delay >> milliseconds)
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    return 0;
}
