#pragma once

#include <QString>

#include <memory>

namespace tavrin {

/// The per-user block of 4096 bytes through which one program hands a launch text to a program it starts.
///
/// It holds UTF-16 characters from its first byte up to a NUL, so at most 2047 characters. The block lives as long
/// as some process holds it open: the first process to open it finds it empty, later ones find the text that was
/// left in it, and when the last one closes it the text is gone. It lies in the user's runtime folder
/// (`XDG_RUNTIME_DIR`), or in the user's own shared memory when there is none, readable by its owner only.
class LaunchBlock {
public:
    static constexpr qsizetype Size = 4096;
    static constexpr qsizetype Capacity = Size / 2 - 1;

    /// Opens the block, creating it empty when no other process holds it. Answers null when it cannot.
    [[nodiscard]] static std::unique_ptr<LaunchBlock> Open();
    ~LaunchBlock();
    Q_DISABLE_COPY_MOVE(LaunchBlock)

    /// The characters before the first NUL.
    [[nodiscard]] QString Read() const;
    /// Keeps the first `Capacity` characters and ends them with a NUL.
    void Write(QStringView text);

private:
    LaunchBlock(int gate, int block, char16_t *view) : gate_(gate), block_(block), view_(view) {}

    int gate_;
    int block_;
    char16_t *view_;
};

} // namespace tavrin
