// The host script's automation client: objects created by ProgID and held
// by name, members called late-bound (IDispatch::GetIDsOfNames and Invoke
// only), event sinks that print what they are told and may answer it.
//
//   AutomationClient client([&](const std::string& lines) { echo.PrintLines(lines); });
//   ComStep step;
//   ParseComStep("create app Vistamere.Application", step, problem);
//   client.Run(step, "tour.txt:3: ", problem);   // prints "app = new Vistamere.Application"
//
// What an object answers, failures included, is printed and the script goes
// on, as a macro that looks at every error does; a step the client cannot
// take at all (a name it does not hold, a sink asked twice) is a problem.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "automation_step.h"
#include "com/com_ptr.h"
#include "com/dispatch.h"

namespace cadhost {

class EventSink;

class AutomationClient {
 public:
  // `print` receives whole lines (each ending in a line feed).
  using Printer = std::function<void(const std::string& lines)>;
  explicit AutomationClient(Printer print);
  // Disconnects every sink, releases every object and leaves COM if the
  // client entered it.
  ~AutomationClient();
  AutomationClient(const AutomationClient&) = delete;
  AutomationClient& operator=(const AutomationClient&) = delete;

  // Takes one step; `where` ("tour.txt:12: ") is remembered for a name
  // released there. Success: true (also when the object answered a
  // failure, which is printed). Failure: false with the reason in `problem`.
  bool Run(const ComStep& step, const std::string& where, std::string& problem);

 private:
  struct Held;

  bool EnterCom(std::string& problem);
  Held* Find(const std::string& name, std::string& problem);
  void Bind(const std::string& name, standin::ComPtr<IDispatch> object);
  void Drop(const std::string& name);
  bool Create(const ComStep& step, std::string& problem);
  bool Invoke(const ComStep& step, std::string& problem);
  bool Sink(const ComStep& step, std::string& problem);
  bool Answer(const ComStep& step, std::string& problem);

  Printer m_print;
  bool m_inCom = false;
  std::map<std::string, std::unique_ptr<Held>> m_objects;
  // Where each released name was released, for the message naming it.
  std::map<std::string, std::string> m_released;
};

}  // namespace cadhost
