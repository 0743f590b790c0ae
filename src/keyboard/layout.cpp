// Loading the keyboard layout file: header, picture and key-image block, each checked
// before the program trusts it.
#include "keyboard/layout.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "datafiles/message_table.h"
#include "keyboard/letter_groups.h"
#include "platform/regular_open.h"
#include "services/file_locations.h"
#include "services/shown_path.h"
#include "state/program_paths.h"

namespace {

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
  // A short read is a failure, but asking for 0 bytes succeeds, so an empty image block gets
  // through to the later checks.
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
  return std::string(paths.keyboard_name) + ".fil is damaged:\n" + reason;
}

}  // namespace

bool layout_has_high_keys(const layout_header& header) {
  return std::memcmp(header.high_keys_tag, high_keys_mark, sizeof high_keys_mark) == 0;
}

const key_shape* layout_dead_stroke(uint8_t code) {
  if (!layout_has_high_keys(keyboard_layout)) return nullptr;
  int n = layout_key(code).dead_stroke;
  return n >= 1 && n <= dead_stroke_count ? &keyboard_high_keys.dead_strokes[n - 1] : nullptr;
}

bool layout_has_altgr() {
  for (int c = 0; c < layout_chars + high_chars; ++c)
    if (layout_key(uint8_t(c)).character && layout_key(uint8_t(c)).shift_code == right_alt_code)
      return true;
  return false;
}

int load_layout_message_table() {
  if (load_message_table(keyboard_layout) != 0) return 3;
  std::memset(keyboard_layout.table_name_field, 0, table_name_size);
  return 0;
}

std::string keyboard_layout_path() {
  return paths.program_dir + std::string(paths.keyboard_name) + ".fil";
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

  auto high = std::make_unique<high_key_block>();
  bool has_high = layout_has_high_keys(*header);
  if (has_high && !file.read(high.get(), sizeof(high_key_block)))
    return damaged("The high keys cannot be read");

  if (std::string reason = check_keyboard_layout(*header, picture.get(), block.get(),
                                                 has_high ? high.get() : nullptr);
      !reason.empty())
    return damaged(reason);
  if (std::string reason = check_letter_groups(*header); !reason.empty()) return damaged(reason);

  // Only a layout that passed every check replaces the one in use.
  keyboard_layout = *header;
  keyboard_high_keys = *high;
  const char* language = keyboard_layout.text_language;
  choose_text_language(has_high && std::isalpha(static_cast<unsigned char>(language[0])) &&
                               std::isalpha(static_cast<unsigned char>(language[1]))
                           ? std::string(language, 2)
                           : std::string());
  layout_store.picture_store = std::move(picture);
  layout_store.image_store = std::move(block);
  keyboard_picture = layout_store.picture_store.get();
  key_image_block = layout_store.image_store.get();
  return "";
}
