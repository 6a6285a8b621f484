// The classifier, loaded by name.
#pragma once

#include <dlfcn.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "gwd-nb-1.h"

namespace gwd {

class loaded_library {
 public:
  static constexpr const char* soname = "libgwd-nb-1.so.1";

  // Takes a path, or a name for the dynamic loader to find.
  explicit loaded_library(const std::string& name = soname)
      : handle_(dlopen(name.c_str(), RTLD_NOW), dlclose) {
    if (!handle_) throw std::runtime_error(std::string("cannot load the library: ") + dlerror());
    stuff_ = static_cast<const gwd_descriptor*>(dlsym(handle_.get(), "stuff"));
    if (stuff_ == nullptr) throw std::runtime_error(name + " does not export stuff");
  }

  [[nodiscard]] const gwd_descriptor& stuff() const { return *stuff_; }

 private:
  std::unique_ptr<void, int (*)(void*)> handle_;
  const gwd_descriptor* stuff_ = nullptr;
};

}  // namespace gwd
