/*
 * The free functions find the module through the Runtime; the module opens the store on the first
 * call and hands out that same object from then on.
 */
#include "engine/store/store_module.hpp"

#include <cassert>

#include "engine/core/runtime.hpp"

namespace engine {

ProgressStore& StoreModule::store() {
  if (!store_) store_ = data_dir_.empty() ? ProgressStore::open_in_memory() : ProgressStore::open(data_dir_);
  return *store_;
}

ProgressStore& store(Runtime& runtime) {
  auto* m = runtime.module<StoreModule>();
  assert(m && "the runtime has no StoreModule (add_standard_modules adds it)");
  return m->store();
}

ProgressStore& store() { return store(Runtime::current()); }

}  // namespace engine
