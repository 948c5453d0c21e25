/*
 * Makes an 8 MiB exFAT image inside a temporary folder, mounts it on a subfolder and proves that
 * the mount finds a file under a name spelled in another letter case. Mount returns an empty
 * string on success, or the first reason it stopped. The destructor undoes only what Mount
 * reached: it unmounts when mounted_ is set and detaches the loop device when one was attached.
 */
#include "case_blind_volume.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "test_files.h"

namespace {
constexpr off_t kImageBytes = 8 << 20;

// std::system returns 0 only when the shell ran and the command exited with 0. All output is
// discarded, so only that status is seen.
bool Run(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// The first line a command prints, without its line end.
std::string FirstLine(const std::string& command) {
  std::string line;
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return line;
  char buffer[256];
  // Only the first line is read, up to 255 characters.
  if (std::fgets(buffer, sizeof buffer, pipe) != nullptr) line = buffer;
  pclose(pipe);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return line;
}
}  // namespace

CaseBlindVolume::CaseBlindVolume()
    : folder_("qbx-volume"), image_(folder_ / "exfat.img"), mount_point_(folder_ / "mnt") {}

CaseBlindVolume::~CaseBlindVolume() {
  if (mounted_) Run("umount '" + mount_point_ + "'");
  if (!loop_device_.empty()) Run("losetup -d '" + loop_device_ + "'");
}

std::string CaseBlindVolume::Mount() {
  if (geteuid() != 0) return "mounting a disk image needs root";
  if (!Run("command -v mkfs.exfat")) return "mkfs.exfat (exfatprogs) is not installed";
  std::filesystem::create_directory(mount_point_);
  WriteFile(image_, "");
  if (truncate(image_.c_str(), kImageBytes) != 0) return "no room for the image";
  if (!Run("mkfs.exfat '" + image_ + "'")) return "mkfs.exfat failed";
  // The kernel's driver where it has one, else exfat-fuse on a loop device.
  mounted_ = Run("mount -t exfat -o loop '" + image_ + "' '" + mount_point_ + "'");
  if (!mounted_ && Run("command -v mount.exfat-fuse")) {
    // losetup -f --show attaches the image to the first free loop device and prints its path. The
    // path is kept even if the FUSE mount then fails, so the destructor still detaches it.
    loop_device_ = FirstLine("losetup -f --show '" + image_ + "'");
    if (!loop_device_.empty())
      mounted_ = Run("mount.exfat-fuse '" + loop_device_ + "' '" + mount_point_ + "'");
  }
  if (!mounted_)
    return "this machine cannot mount an exFAT image (no kernel exfat driver, no loop "
           "device, or no exfat-fuse)";
  struct stat info {};
  WriteFile(mount_point_ + "/Probe", "");
  // On a case-sensitive file system, "pROBE" does not find "Probe" and stat fails.
  if (stat((mount_point_ + "/pROBE").c_str(), &info) != 0)
    return "the mounted image does not find names whatever their letter case";
  std::remove((mount_point_ + "/Probe").c_str());
  return std::string();
}
