#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "automation/variant.h"

namespace testing_support {

// An automation object that answers any member name: it records every call (kind, member name
// as first seen, arguments) in order and answers with programmed values.
class RecordingObject : public automation::Object {
  public:
    struct Call {
        automation::InvokeKind kind;
        std::string name;
        std::vector<automation::Variant> args;
    };
    using Handler = std::function<automation::Variant(automation::InvokeKind, automation::Args)>;

    explicit RecordingObject(std::string className = "Recorder")
        : className_(std::move(className)) {}

    // Every get or call of the member answers value.
    void answer(const std::string& name, automation::Variant value) {
        handlers_[automation::asciiUpper(name)] = [value](automation::InvokeKind,
                                                          automation::Args) { return value; };
    }
    void handle(const std::string& name, Handler h) {
        handlers_[automation::asciiUpper(name)] = std::move(h);
    }
    // Every call of the member throws an automation error with this message.
    void fail(const std::string& name, const std::string& message) {
        handlers_[automation::asciiUpper(name)] =
            [message](automation::InvokeKind, automation::Args) -> automation::Variant {
            throw automation::AutomationError(automation::ErrorCode::Failed, message);
        };
    }

    const std::vector<Call>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }

    // "put Visible(True)", "get Cells(1, 2)", "call Quit()": one line per call, for assertions.
    std::vector<std::string> log() const {
        std::vector<std::string> out;
        for (const Call& c : calls_) out.push_back(describe(c));
        return out;
    }
    static std::string describe(const Call& c) {
        std::string line = c.kind == automation::InvokeKind::Get   ? "get "
                           : c.kind == automation::InvokeKind::Put ? "put "
                                                                   : "call ";
        line += c.name + "(";
        for (size_t i = 0; i < c.args.size(); ++i) {
            if (i) line += ", ";
            line += c.args[i].isObject() ? "<object>"
                    : c.args[i].isNull() ? "Null"
                                         : c.args[i].toString();
        }
        return line + ")";
    }

    // Several objects may share one journal, to assert the order of calls across them: each
    // call is appended as "label: " followed by its log line.
    using Journal = std::shared_ptr<std::vector<std::string>>;
    void shareJournal(Journal journal, std::string label) {
        journal_ = std::move(journal);
        label_ = std::move(label);
    }

    automation::DispId memberId(std::string_view name) const override {
        std::string up = automation::asciiUpper(name);
        for (size_t i = 0; i < names_.size(); ++i)
            if (automation::asciiUpper(names_[i]) == up) return static_cast<automation::DispId>(i);
        names_.emplace_back(name);
        return static_cast<automation::DispId>(names_.size() - 1);
    }
    std::string memberName(automation::DispId id) const override { return names_.at(id); }
    std::string className() const override { return className_; }

    automation::Variant invoke(automation::DispId id, automation::InvokeKind kind,
                               automation::Args args) override {
        const std::string& name = names_.at(id);
        calls_.push_back(
            Call{kind, name, std::vector<automation::Variant>(args.data, args.data + args.count)});
        if (journal_) journal_->push_back(label_ + ": " + describe(calls_.back()));
        auto it = handlers_.find(automation::asciiUpper(name));
        if (it != handlers_.end()) return it->second(kind, args);
        return automation::Variant();
    }

  private:
    std::string className_;
    mutable std::vector<std::string> names_{""};
    std::map<std::string, Handler> handlers_;
    std::vector<Call> calls_;
    Journal journal_;
    std::string label_;
};

}  // namespace testing_support
