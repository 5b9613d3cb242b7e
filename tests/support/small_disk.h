// A tiny tmpfs of the test's own, to fill up: a full disk as a player's machine has one. Mounting
// needs root; the mount lives in a mount namespace of this process alone, so it goes away with it
// and no other process sees it.
#pragma once

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace testing_support {

class SmallDisk {
public:
    // `bytes` of room; Mounted() tells whether it could be made.
    explicit SmallDisk(std::size_t bytes) {
        if (::geteuid() != 0 || ::unshare(CLONE_NEWNS) != 0) return;
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return;
        const std::string options = "size=" + std::to_string(bytes);
        mounted_ = ::mount("tmpfs", dir_.path().c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(dir_.path().c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const { return mounted_; }
    const std::filesystem::path& path() const { return dir_.path(); }

    // Takes every free byte there is.
    void Fill() {
        const std::filesystem::path filler = dir_.path() / "filler";
        const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0) return;
        const std::vector<char> block(4096, 'f');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        ::close(fd);
    }
    void Free() {
        std::error_code ec;
        std::filesystem::remove(dir_.path() / "filler", ec);
    }

private:
    TempDir dir_;
    bool mounted_ = false;
};

}  // namespace testing_support
