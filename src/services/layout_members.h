#pragma once

#include <set>
#include <string>
#include <string_view>

#include "engine/layout.h"

namespace services {

// Binds the members of a plain struct that a component lays out as one
// field ("ui": {"reviewDialog": "reviewDialog", ...}). Each member binds as a
// field of its own type would, keeps the naming rule, and is named in
// messages as field.member; members the struct lacks are reported.
class LayoutMembers {
  public:
    LayoutMembers(const engine::LayoutValue& value, engine::BindContext& ctx, std::string label)
        : value_(value), ctx_(ctx), label_(std::move(label)) {
        if (!value_.isObject()) ctx_.problem("expected an object, found " + value_.dump());
    }
    ~LayoutMembers() {
        if (!value_.isObject()) return;
        for (const auto& key : value_.keys())
            if (!known_.contains(key)) ctx_.problem("unknown member \"" + key + "\"");
    }
    LayoutMembers(const LayoutMembers&) = delete;
    LayoutMembers& operator=(const LayoutMembers&) = delete;

    template <class F>
    LayoutMembers& member(const std::string& name, F& slot) {
        known_.insert(name);
        if constexpr (requires { slot.setLabel(std::string()); }) slot.setLabel(label_ + "." + name);
        if (!value_.isObject() || !value_.has(name)) return *this;
        MemberContext ctx(ctx_, name);
        engine::LayoutValue v = value_.member(name);
        engine::FieldTraits<F>::bind(slot, v, ctx);
        if (ctx.checksNames()) engine::detail::NamingRule<F>::check(v, name, ctx);
        return *this;
    }

  private:
    class MemberContext : public engine::BindContext {
      public:
        MemberContext(engine::BindContext& outer, std::string member)
            : outer_(outer), member_(std::move(member)) {}
        engine::Ref<engine::GameObject> findObject(std::string_view nameOrPath) override {
            return outer_.findObject(nameOrPath);
        }
        void problem(std::string_view message) override {
            outer_.problem("member \"" + member_ + "\": " + std::string(message));
        }
        bool checksNames() const override { return outer_.checksNames(); }

      private:
        engine::BindContext& outer_;
        std::string member_;
    };

    engine::LayoutValue value_;
    engine::BindContext& ctx_;
    std::string label_;
    std::set<std::string> known_;
};

}  // namespace services
