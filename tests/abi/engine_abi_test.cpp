/*
 * Loads the engine library by its path and resolves its create and free entry points by name. It
 * then checks that a created service exposes a convert function before freeing it and unloading
 * the library.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <engine/qbx_service.h>

TEST(EngineAbi, LoadsCreatesAndFreesTheService) {
  void* library = dlopen(QBX_ENGINE_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  auto create = reinterpret_cast<CreateQboxServiceFunction>(dlsym(library, "CreateQboxService"));
  auto release = reinterpret_cast<FreeQboxServiceFunction>(dlsym(library, "FreeQboxService"));
  ASSERT_NE(create, nullptr);
  ASSERT_NE(release, nullptr);
  QboxService* service = create();
  ASSERT_NE(service, nullptr);
  EXPECT_NE(service->convert, nullptr);
  release(service);
  EXPECT_EQ(dlclose(library), 0);
}
