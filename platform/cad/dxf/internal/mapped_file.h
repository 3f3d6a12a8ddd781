// A file mapped read-only into memory for the reader, unmapped with its
// owner.
#pragma once

#include <string>
#include <string_view>

namespace standin::internal {

class MappedFile {
 public:
  MappedFile() = default;
  ~MappedFile();
  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  // Maps the whole file. Failure: false; `error` says why (the system's
  // text: "No such file or directory", "Is a directory", ...) and
  // `errorNumber` is the errno value.
  [[nodiscard]] bool open(const char* path, std::string& error, int& errorNumber);

  std::string_view bytes() const {
    return {static_cast<const char*>(m_data), m_size};
  }

 private:
  void reset();
  void* m_data = nullptr;
  std::size_t m_size = 0;
};

}  // namespace standin::internal
