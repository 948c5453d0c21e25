// What a conversion-domain task gets: made with new on the GUI thread for one task,
// deleted by that task's run callback (or its start-failure callback).
#pragma once

class DomainConvert;

class TaskContext {
 public:
  TaskContext() {}
  ~TaskContext() {}

  DomainConvert* converter_ = nullptr;  // not owned
  void* argument_ = nullptr;            // owned as the task's callee says
};
