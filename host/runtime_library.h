// A shared library loaded when it is first needed rather than when the
// program starts: the window host's SDL2 (and through it the desktop's X11
// or Wayland libraries), the renderer's FreeType and libpng. A program that
// never opens a window or makes a picture never maps them, and a system
// without them runs every other part of the library.
//
// Each user lists the functions it calls in a table of pointers typed from
// the library's own header (decltype of the declaration), so a call through
// the table is checked by the compiler as a direct call is.
#pragma once
#include <dlfcn.h>

#include <mutex>
#include <string>

namespace vyx::host {

class RuntimeLibrary {
  public:
    // `names`: the library's run-time name (its SONAME) first, then other
    // names to try, ended by a null pointer. `what` names the library in
    // messages ("SDL2", "libpng").
    RuntimeLibrary(const char* what, const char* const* names) : what_(what), names_(names) {}

    // Loads the library once; true when it is loaded. On failure `why` says
    // which library could not be loaded and why, and the next call tries
    // again (the library may have been installed meanwhile).
    bool load(std::string& why) {
        if (handle_ != nullptr) return true;
        std::string tried;
        for (const char* const* n = names_; *n != nullptr; ++n) {
            handle_ = ::dlopen(*n, RTLD_NOW | RTLD_LOCAL);
            if (handle_ != nullptr) return true;
            const char* error = ::dlerror();
            if (tried.empty() && error != nullptr) tried = error;
        }
        why = std::string(what_) + " cannot be loaded (" + (tried.empty() ? "not found" : tried) + ")";
        return false;
    }

    // Resolves `name` into `fn`; false, with `why`, when the library lacks it
    // (an older version than the one the program was built for).
    template <class Fn>
    bool resolve(const char* name, Fn& fn, std::string& why) {
        fn = reinterpret_cast<Fn>(::dlsym(handle_, name));
        if (fn != nullptr) return true;
        why = std::string(what_) + " has no " + name + " (too old a version)";
        return false;
    }

    // Loads the library and fills the caller's table of its functions, once
    // and under a lock (a first picture may be made on two threads at once):
    // `fill(found, reason)` resolves every function into `found` and is false,
    // with `reason`, when one is missing. `table` is set only once it is whole;
    // after a failure the next call tries again.
    template <class Table, class Fill>
    bool load_table(Table& table, std::string& why, Fill fill) {
        std::lock_guard<std::mutex> hold(lock_);
        if (table_ready_) return true;
        if (!load(why)) return false;
        Table found;
        if (!fill(found, why)) return false;
        table = found;
        table_ready_ = true;
        return true;
    }

    bool loaded() const { return handle_ != nullptr; }

  private:
    const char* what_;
    const char* const* names_;
    void* handle_ = nullptr;  // never closed: the library's own exit hooks may run at exit
    std::mutex lock_;
    bool table_ready_ = false;
};

}  // namespace vyx::host
