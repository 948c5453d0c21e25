// A small exFAT disk image mounted for one test: a folder whose file system finds a name
// whatever its letter case, as a USB stick does, and (through exfat-fuse) one without
// unnamed temporary files. Mounting needs root, a loop device, mkfs.exfat and the
// kernel's exfat driver or exfat-fuse; where one is missing, Mount says which.
#pragma once

#include <string>

#include "temp_folder.h"

class CaseBlindVolume {
 public:
  CaseBlindVolume();
  // Unmounts the image and lets go of its loop device.
  ~CaseBlindVolume();
  CaseBlindVolume(const CaseBlindVolume&) = delete;
  CaseBlindVolume& operator=(const CaseBlindVolume&) = delete;

  // Makes and mounts the image: empty when it is mounted, else why it cannot be here.
  std::string Mount();
  // The mounted folder, without a final "/".
  const std::string& path() const { return mount_point_; }

 private:
  TempFolder folder_;
  std::string image_;
  std::string mount_point_;
  std::string loop_device_;
  bool mounted_ = false;
};
