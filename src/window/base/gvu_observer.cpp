/*
 * Defines the observer interface's virtual destructor, so observers delete through base pointers.
 */
#include <window/base/gvu_observer.h>

GvuObserver::~GvuObserver() = default;
