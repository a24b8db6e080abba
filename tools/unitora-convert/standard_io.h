#pragma once
// Input and output through stdio. Standard output is written in 64 KiB
// blocks, line by line when a person is watching (a terminal), and before
// any read that would wait, so that a program that writes a line and waits
// for its answer gets it.
#include <cstddef>
#include <cstdio>
#include <functional>
#include <string_view>

namespace unitora::cli {

// Longest input line kept, line end excluded; a longer one is skipped with
// one error line, so that memory stays bounded whatever the input.
inline constexpr std::size_t MaxLineLength = std::size_t{16} << 20;

struct Output {
    void Append(std::string_view text) { fwrite_unlocked(text.data(), 1, text.size(), stdout); }
    void EndLine() { putc_unlocked('\n', stdout); }
    void Line(std::string_view text) {
        Append(text);
        EndLine();
    }
};

// Standard output in 64 KiB blocks unless it is a terminal. Call before
// anything is written.
void BufferOutput();

// The exit status once the output is complete: `status` when every byte
// reached standard output (closing it too, so that a failure the system
// reports only at close is seen), else a message and ExitTrouble.
int Finish(Output&, int status);

// `text` on standard output, then Finish.
int PrintText(const char* text);

// Calls handle(line) for every line of standard input, without its line end
// (LF, or CR LF); a last line without LF counts too. A line longer than
// MaxLineLength is not held: it gives one error line, and reading goes on
// after its LF. Reading stops once writing has failed. Returns false when
// reading fails, with errno set: only the end of the input ends the lines,
// and memory for a line that cannot be had is a failure like any other.
bool ForEachInputLine(Output& out, const std::function<void(std::string_view)>& handle);

// The batch's and the value stream's ending: a read failure is reported
// after the lines already done.
int FinishReading(Output& out, bool readOk);

} // namespace unitora::cli
