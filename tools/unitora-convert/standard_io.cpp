#include "unitora-convert/standard_io.h"

#include <poll.h>
#include <stdio_ext.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "unitora-convert/exit_status.h"

namespace unitora::cli {
namespace {

// The first failure to write standard output, 0 while there is none.
int g_writeError = 0;

bool OutputFailed() {
    if (g_writeError == 0 && std::ferror(stdout)) g_writeError = errno != 0 ? errno : EIO;
    return g_writeError != 0;
}

// Standard input for stdio, doing two things stdio does not: the answers
// held are written out before a read that would wait, and no line reaches
// stdio with more than MaxLineLength + 2 bytes (enough to tell that it is too
// long, a CR of a CR LF included), so that getline's buffer stays bounded
// whatever the input.
ssize_t ReadInput(void* cookie, char* buffer, std::size_t size) {
    std::size_t& lineBytes = *static_cast<std::size_t*>(cookie);
    for (;;) {
        pollfd input{STDIN_FILENO, POLLIN, 0};
        if (__fpending(stdout) > 0 && ::poll(&input, 1, 0) <= 0) std::fflush(stdout);
        ssize_t n;
        do n = ::read(STDIN_FILENO, buffer, size);
        while (n < 0 && errno == EINTR);
        if (n <= 0) return n;
        // Each piece of a line is kept up to the cap, the rest dropped.
        const auto end = static_cast<std::size_t>(n);
        std::size_t kept = 0;
        for (std::size_t i = 0; i < end;) {
            const auto* newline = static_cast<const char*>(std::memchr(buffer + i, '\n', end - i));
            const std::size_t stop = newline ? static_cast<std::size_t>(newline - buffer) : end;
            const std::size_t room = lineBytes < MaxLineLength + 2 ? MaxLineLength + 2 - lineBytes : 0;
            const std::size_t take = std::min(stop - i, room);
            if (kept != i) std::memmove(buffer + kept, buffer + i, take);
            kept += take;
            lineBytes += stop - i;
            i = stop;
            if (newline) {
                buffer[kept++] = '\n';
                lineBytes = 0;
                ++i;
            }
        }
        if (kept > 0) return static_cast<ssize_t>(kept);
    }
}

} // namespace

void BufferOutput() {
    static char outputBuffer[1 << 16];
    if (isatty(STDOUT_FILENO) != 1) std::setvbuf(stdout, outputBuffer, _IOFBF, sizeof outputBuffer);
}

int Finish(Output&, int status) {
    OutputFailed();
    errno = 0;
    if (std::fclose(stdout) != 0 && g_writeError == 0) g_writeError = errno != 0 ? errno : EIO;
    if (g_writeError == 0) return status;
    std::fprintf(stderr, "unitora-convert: cannot write standard output: %s\n", std::strerror(g_writeError));
    return ExitTrouble;
}

int PrintText(const char* text) {
    Output out;
    out.Append(text);
    return Finish(out, ExitNumber);
}

bool ForEachInputLine(Output& out, const std::function<void(std::string_view)>& handle) {
    std::size_t lineBytes = 0;
    std::FILE* in = fopencookie(&lineBytes, "r", cookie_io_functions_t{ReadInput, nullptr, nullptr, nullptr});
    if (in == nullptr) return false;
    static char buffer[1 << 16]; // given, since glibc ignores a size without a buffer
    std::setvbuf(in, buffer, _IOFBF, sizeof buffer);
    char* data = nullptr;
    std::size_t capacity = 0;
    int error = 0;
    while (!OutputFailed()) {
        errno = 0;
        const ssize_t length = getline(&data, &capacity, in);
        // getline fails without marking the stream when its buffer cannot
        // grow, so a failure is whatever is not the end of the input.
        if (length < 0 || (std::ferror(in) && data[length - 1] != '\n')) {
            if (std::ferror(in) || !std::feof(in)) error = errno != 0 ? errno : EIO;
            break; // a line cut short by a failure is no line
        }
        std::string_view line(data, static_cast<std::size_t>(length));
        if (line.ends_with('\n')) line.remove_suffix(1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.size() > MaxLineLength)
            out.Line("error: line longer than " + std::to_string(MaxLineLength) + " bytes");
        else
            handle(line);
    }
    std::free(data);
    std::fclose(in);
    errno = error;
    return error == 0;
}

int FinishReading(Output& out, bool readOk) {
    const int error = errno;
    const int status = Finish(out, ExitNumber);
    if (!readOk) {
        std::fprintf(stderr, "unitora-convert: cannot read standard input: %s\n", std::strerror(error));
        return ExitTrouble;
    }
    return status;
}

} // namespace unitora::cli
