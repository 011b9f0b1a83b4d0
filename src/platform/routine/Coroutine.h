#pragma once
// The standard coroutine names. Emscripten's libc++ still ships them only under
// std::experimental, which its clang accepts for C++20 coroutines; everywhere else this is
// plain <coroutine>.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
