#pragma once

#include "platform/core/Export.h"

#include <QString>

// Each library and program has its own; its address tells which file asks for a library.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the name the toolchain gives it
extern "C" void *__dso_handle __attribute__((visibility("hidden")));

namespace tavrin {

/// The file that stands for a Windows library: "Ostravel.dll" and "Pendrow.bpl" are "libOstravel.so" and
/// "libPendrow.so". A folder in front of the name is dropped.
[[nodiscard]] TAVRIN_API QString LibraryFileName(const QString &windowsName);

/// A library loaded by its Windows name, found beside the running program or beside the library that loads it,
/// with its name in any case; never in the working folder nor through the loader's search path. While loaded it
/// holds a shared advisory lock on its file, which marks the file as in use.
class TAVRIN_API SharedLibrary {
public:
    SharedLibrary() = default;
    ~SharedLibrary();
    SharedLibrary(SharedLibrary &&other) noexcept;
    SharedLibrary &operator=(SharedLibrary &&other) noexcept;
    SharedLibrary(const SharedLibrary &) = delete;
    SharedLibrary &operator=(const SharedLibrary &) = delete;

    /// Answers false when there is no such library or it cannot be loaded; `Error` then tells why.
    bool Load(const QString &windowsName, const void *asker = &__dso_handle);
    /// Loads the file at exactly `path`, which is not searched for. `lockedFile` is a descriptor of that file that
    /// the caller opened, locked shared and examined; the library takes it over and loads the very file behind it,
    /// even when the path has been given to another file since. Without one, the path is opened and locked here.
    bool LoadFile(const QString &path, int lockedFile = -1);
    /// As `Load`, but raises a resource error that names the file.
    void Require(const QString &windowsName, const void *asker = &__dso_handle);
    void Unload();

    [[nodiscard]] bool Loaded() const { return handle_ != nullptr; }
    [[nodiscard]] const QString &Path() const { return path_; }
    [[nodiscard]] const QString &Error() const { return error_; }

    /// The function exported under exactly that name, or null. `Function` is its type, such as `int(const char *)`.
    template <typename Function>
    [[nodiscard]] Function *Resolve(const char *name) const
    {
        return reinterpret_cast<Function *>(Symbol(name));
    }

private:
    [[nodiscard]] void *Symbol(const char *name) const;

    void *handle_ = nullptr;
    int lock_ = -1;
    QString path_;
    QString error_;
};

/// Whether anybody holds a lock on the file, as a loaded library or a file being written does.
[[nodiscard]] TAVRIN_API bool IsFileInUse(const QString &path);

} // namespace tavrin
