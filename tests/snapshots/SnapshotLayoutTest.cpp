// Every screen and state that the snapshots render, staged as for its
// picture: no visible child lies outside its parent or over a sibling placed
// by the same layout.
#include "LayoutCheck.h"
#include "SnapshotRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The snapshots by file name, which names each case.
std::vector<std::string> snapshotNames()
{
    std::vector<std::string> out;
    for (const Snapshot& s : SnapshotRegistry::sorted())
        out.push_back(s.fileName.toStdString());
    return out;
}

class SnapshotLayout : public ::testing::TestWithParam<std::string>
{
};

TEST_P(SnapshotLayout, NoChildLiesOutsideItsParentOrOverASibling)
{
    const QString name = QString::fromStdString(GetParam());
    const auto& all = SnapshotRegistry::sorted();
    const auto s = std::find_if(all.begin(), all.end(), [&](const Snapshot& x) { return x.fileName == name; });
    ASSERT_NE(s, all.end());
    std::unique_ptr<QWidget> widget = SnapshotRegistry::stage(*s);
    const QStringList faults = LayoutCheck::faults(*widget);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Snapshots, SnapshotLayout, ::testing::ValuesIn(snapshotNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param.substr(0, info.param.size() - 4);  // less ".png"
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

}  // namespace
