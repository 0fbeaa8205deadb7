// What the browser host hears of a session besides the log: the program that starts
// (for the screen's text), and the learner's record, each answer a program reports and
// the course's end, handed to the page's delivery as they happen (page_calls.h), where
// an LMS keeps them.
#pragma once
#include "framework/session.h"
#include "hosts/browser/page/browser_host.h"
#include "hosts/browser/page/page_progress.h"

namespace browser {

class PageRecord : public course::SessionObserver {
 public:
  // The progress kept goes to the delivery before anything of the record, in the order
  // the driver kept it.
  PageRecord(BrowserHost& host, PageProgress& progress) : host_(host), progress_(progress) {}
  void OnStart(const std::string& program) override { host_.SetProgram(program); }
  void OnInteraction(const course::Interaction& interaction) override;
  void OnCourseEnd(course::CourseEnd end) override;

 private:
  BrowserHost& host_;
  PageProgress& progress_;
};

}  // namespace browser
