// Published properties and a text box's lines tell every listener of every change, in the order
// the listeners were added: the painting, the peer and any tool that watches a control each hear.

#include "Property.h"
#include "StdCtrls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Property, EveryListenerHearsEveryAssignmentOnceTheValueIsStored)
{
    Property<int> plain{1};
    Property<std::string> delegated;
    std::string kept;
    delegated.Delegate([&] { return kept; }, [&](const std::string& text) { kept = text; });

    std::vector<std::string> heard;
    plain.OnChange([&] { heard.push_back("first " + std::to_string(plain.Get())); });
    plain.OnChange([&] { heard.push_back("second " + std::to_string(plain.Get())); });
    delegated.OnChange([&] { heard.push_back("first " + delegated.Get()); });
    delegated.OnChange([&] { heard.push_back("second " + delegated.Get()); });

    plain = 2;
    delegated = "een";
    plain = 2;
    const std::vector<std::string> expected = {"first 2",   "second 2", "first een",
                                               "second een", "first 2",  "second 2"};
    EXPECT_EQ(heard, expected);
}

TEST(Property, EveryListenerOfALinesListHearsEveryAddAndClear)
{
    TStrings lines;
    std::vector<std::string> heard;
    lines.OnChange([&] { heard.push_back("first " + std::to_string(lines.Count())); });
    lines.OnChange([&] { heard.push_back("second " + std::to_string(lines.Count())); });

    lines.Add("een");
    lines.Clear();
    const std::vector<std::string> expected = {"first 1", "second 1", "first 0", "second 0"};
    EXPECT_EQ(heard, expected);
}

} // namespace
