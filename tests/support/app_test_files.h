#pragma once
// What the whole-program tests share: reading and writing a settings file,
// the saves of one counted, a settings section as the program writes it, a
// unit's table index by name, and this process's standard error caught for a
// while.
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryFile>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <string_view>

#include "catalogue/unit_tables.h"

namespace unitora::test {

inline QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns false when the file could not be opened for writing.
inline bool WriteAll(const QString& path, const QByteArray& text) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

// Counts the times a file is put in place whole, by a rename into its name,
// from the object's creation on: each save of the settings is one such
// replacement, and a failed save none.
class Replacements {
public:
    explicit Replacements(const QString& file)
        : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
          name_(QFile::encodeName(QFileInfo(file).fileName())) {
        // The kernel merges an event into an identical one not yet read, as
        // two renames into the same name would be without the renames out
        // of the temporary names between them.
        const QByteArray folder = QFile::encodeName(QFileInfo(file).absolutePath());
        if (fd_ >= 0 && ::inotify_add_watch(fd_, folder.constData(), IN_MOVED_FROM | IN_MOVED_TO) < 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~Replacements() {
        if (fd_ >= 0) ::close(fd_);
    }
    Replacements(const Replacements&) = delete;
    Replacements& operator=(const Replacements&) = delete;

    // The replacements so far; -1 when the folder cannot be watched.
    int Count() {
        if (fd_ < 0) return -1;
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t got = ::read(fd_, buffer, sizeof buffer);
            if (got <= 0) break;
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if ((event->mask & IN_MOVED_TO) && event->len > 0 && name_ == event->name) ++count_;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return count_;
    }

private:
    int fd_;
    QByteArray name_;
    int count_ = 0;
};

// The table index of the unit named `name` in `category`, -1 if none.
inline int UnitIndex(int category, std::string_view name) {
    const auto table = UnitTable(category);
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].Name == name) return static_cast<int>(i);
    return -1;
}

// The settings file's section of page `n`, its three keys in file order.
inline QByteArray Section(int n, int in, int out, const QByteArray& value) {
    const auto name = CategoryName(n);
    return "[" + QByteArray(name.data(), static_cast<qsizetype>(name.size())) +
           "]\nFormatIn=" + QByteArray::number(in) + "\nFormatOut=" + QByteArray::number(out) +
           "\nValueIn=" + value + "\n";
}

// Standard error of this process, caught while the object lives.
class CapturedStderr {
public:
    CapturedStderr() {
        file_.open();
        std::fflush(stderr);
        saved_ = ::dup(2);
        ::dup2(file_.handle(), 2);
    }
    ~CapturedStderr() { Release(); }
    CapturedStderr(const CapturedStderr&) = delete;
    CapturedStderr& operator=(const CapturedStderr&) = delete;
    QByteArray Text() {
        Release();
        file_.seek(0);
        return file_.readAll();
    }

private:
    void Release() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
        saved_ = -1;
    }
    QTemporaryFile file_;
    int saved_ = -1;
};

} // namespace unitora::test
