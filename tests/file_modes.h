// While a FileModesApply lives, a file's mode refuses the test as it refuses any user, root
// included: root's overrides of the file permissions (two capabilities) are taken out of
// the process's effective set, and put back at the end.
#pragma once
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

class FileModesApply {
 public:
  FileModesApply() {
    if (geteuid() != 0) return;
    header_.version = _LINUX_CAPABILITY_VERSION_3;
    header_.pid = 0;
    if (syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct without[2] = {saved_[0], saved_[1]};
    without[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    taken_out_ = syscall(SYS_capset, &header_, without) == 0;
  }
  ~FileModesApply() {
    if (taken_out_) syscall(SYS_capset, &header_, saved_);
  }
  FileModesApply(const FileModesApply&) = delete;
  FileModesApply& operator=(const FileModesApply&) = delete;
  // False when the test runs as root and the overrides could not be taken out.
  bool apply() const { return geteuid() != 0 || taken_out_; }

 private:
  __user_cap_header_struct header_{};
  __user_cap_data_struct saved_[2]{};
  bool taken_out_ = false;
};
