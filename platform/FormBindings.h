#pragma once

#include "Classes.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

// How a form class meets its layout description: each control the layout creates is stored in
// the field of the same name, and each event names a handler of the class.
struct FieldBinding {
    std::string name;
    std::function<bool(TComponent*)> assign;  // false when the control is of another class
    std::function<bool()> assigned;
};

struct HandlerBinding {
    std::string name;
    TNotifyEvent handler;
};

struct FormBindings {
    std::vector<FieldBinding> fields;
    std::vector<HandlerBinding> handlers;
};

template <typename T>
FieldBinding Field(std::string name, T*& field)
{
    return {std::move(name),
            [&field](TComponent* component) {
                field = dynamic_cast<T*>(component);
                return field != nullptr;
            },
            [&field] { return field != nullptr; }};
}

template <typename Form>
HandlerBinding Handler(std::string name, Form* form, void (Form::*method)(TObject*))
{
    return {std::move(name), [form, method](TObject* sender) { (form->*method)(sender); }};
}
