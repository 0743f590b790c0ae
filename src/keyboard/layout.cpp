// Loading the keyboard layout file: header, picture and key-image block, each checked
// before the program trusts it.
#include "keyboard/layout.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <new>

#include "keyboard/letter_groups.h"
#include "platform/regular_open.h"
#include "services/shown_path.h"
#include "state/program_paths.h"

layout_header keyboard_layout;
const uint8_t* keyboard_picture = nullptr;
const uint8_t* key_image_block = nullptr;

namespace {

std::unique_ptr<uint8_t[]> picture_store, block_store;

class layout_file {
 public:
  // A pipe or a device is not waited on: it does not open.
  explicit layout_file(const std::string& path) {
    int fd = open_regular_file(path, O_RDONLY);
    struct stat st;
    if (fd >= 0 && fstat(fd, &st) == 0 && (file_ = fdopen(fd, "rb")) != nullptr)
      size_ = st.st_size;
    else if (fd >= 0)
      ::close(fd);
  }
  ~layout_file() { close(); }
  layout_file(const layout_file&) = delete;
  layout_file& operator=(const layout_file&) = delete;

  bool is_open() const { return file_ != nullptr; }
  long long size() const { return size_; }
  bool read(void* buffer, size_t bytes) { return std::fread(buffer, 1, bytes, file_) == bytes; }

 private:
  void close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
  }
  std::FILE* file_ = nullptr;
  long long size_ = 0;
};

// The error box holds short messages: the file is named without its folder.
std::string damaged(const std::string& reason) {
  return std::string(keyboard_name) + ".fil is damaged:\n" + reason;
}

}  // namespace

std::string keyboard_layout_path() {
  return program_dir + std::string(keyboard_name) + ".fil";
}

std::string read_keyboard_layout() {
  layout_file file(keyboard_layout_path());
  // The file's name on a row of its own: a layout named with -K may be misspelt.
  if (!file.is_open())
    return "Open for READ of KEYBOARD failed\n  " + shown_path(keyboard_layout_path());

  auto header = std::make_unique<layout_header>();
  if (file.size() < static_cast<long long>(sizeof(layout_header)) ||
      !file.read(header.get(), sizeof(layout_header)))
    return damaged("The file is shorter than its header");
  if (std::string reason = check_layout_sizes(*header, file.size()); !reason.empty())
    return damaged(reason);

  uint32_t picture_size = header->picture_size, block_size = header->image_block_size;
  std::unique_ptr<uint8_t[]> picture(new (std::nothrow) uint8_t[picture_size]);
  if (!picture) return "No Memory for _halloc of keyboard";
  if (!file.read(picture.get(), picture_size)) return damaged("The picture cannot be read");

  std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[block_size ? block_size : 1]);
  if (!block) return "No Memory for malloc of key shapes";
  if (!file.read(block.get(), block_size)) return damaged("The key images cannot be read");

  if (std::string reason = check_keyboard_layout(*header, picture.get(), block.get());
      !reason.empty())
    return damaged(reason);
  if (std::string reason = check_letter_groups(*header); !reason.empty()) return damaged(reason);

  // Only a layout that passed every check replaces the one in use.
  keyboard_layout = *header;
  picture_store = std::move(picture);
  block_store = std::move(block);
  keyboard_picture = picture_store.get();
  key_image_block = block_store.get();
  return "";
}
