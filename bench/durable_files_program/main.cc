// The baseline of the small node's benchmark: a C++ program that writes the
// files a run writes, each as durably as the run does (a file of its own
// beside the name, its bytes synced, renamed over the name, the directory
// synced), and does nothing else. Built and linked as the program is.
//
// Arguments: pairs of a path and a size; the file gets that many bytes.

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool WriteDurably(const std::string& path, std::size_t size) {
  const std::string::size_type slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
  const std::string temporary = dir + "/.durable-" + std::to_string(getpid());
  const int file = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (file < 0) return false;
  const std::string bytes(size, 'x');
  const bool written = ::write(file, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
                       ::fsync(file) == 0;
  if (::close(file) != 0 || !written || ::rename(temporary.c_str(), path.c_str()) != 0) return false;
  const int directory = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory < 0) return false;
  const bool synced = ::fsync(directory) == 0;
  return ::close(directory) == 0 && synced;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!WriteDurably(argv[i], std::strtoul(argv[i + 1], nullptr, 10))) {
      std::perror(argv[i]);
      return 1;
    }
  }
  return 0;
}
