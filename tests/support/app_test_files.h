#pragma once
// What the whole-program tests share: reading and writing a settings file,
// a settings section as the program writes it, a unit's table index by name,
// and this process's standard error caught for a while.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryFile>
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
