// Which items go to the instrument display and the parameter texts of ":DISPLAY:ITEM".
#include <gtest/gtest.h>

#include "measure/DisplayItems.h"

// The arguments are the model class, the item code and the measuring mode. The mode can change the
// answer for one code: class 2 takes 3 in mode 0 and refuses it in mode 1.
TEST(DisplayItems, DisplayableByClassAndMode)
{
    EXPECT_TRUE(IsDisplayableItem(1, 0, 0));
    EXPECT_TRUE(IsDisplayableItem(1, 18, 0));
    EXPECT_FALSE(IsDisplayableItem(1, 19, 0)) << "Time";
    EXPECT_FALSE(IsDisplayableItem(1, 27, 0));

    EXPECT_TRUE(IsDisplayableItem(2, 4, 1)) << "Vac under AC";
    EXPECT_FALSE(IsDisplayableItem(2, 3, 1)) << "Vdc under AC";
    EXPECT_TRUE(IsDisplayableItem(2, 3, 0));
    EXPECT_TRUE(IsDisplayableItem(2, 14, 3)) << "Imn under V-MEAN";
    EXPECT_FALSE(IsDisplayableItem(2, 7, 0)) << "Vrmn";
    EXPECT_FALSE(IsDisplayableItem(2, 15, 0)) << "Irmn";
    EXPECT_TRUE(IsDisplayableItem(2, 30, 0)) << "MATH";
    for (int f = 31; f <= 40; ++f)
        EXPECT_FALSE(IsDisplayableItem(3, f, 0)) << f;
    EXPECT_FALSE(IsDisplayableItem(2, 41, 0));
    EXPECT_TRUE(IsDisplayableItem(3, 41, 0));
    // A code is the element index times 1000 plus the function, so 3012 is element 3 with function
    // 12, and the display rule has to go by the 12.
    EXPECT_TRUE(IsDisplayableItem(4, 3012, 1)) << "Iac of the sum under AC";
}

TEST(DisplayItems, Parameters)
{
    EXPECT_EQ(DisplayItemParameter(1, 1), "UPP");
    EXPECT_EQ(DisplayItemParameter(1, 0), "U");
    EXPECT_EQ(DisplayItemParameter(2, 16), "P,1");
    EXPECT_EQ(DisplayItemParameter(2, 4), "U,1") << "every voltage kind shows as U";
    EXPECT_EQ(DisplayItemParameter(3, 3016), "P,SIGM");
    // The element index counts from 0 but is sent counting from 1, so 1012 gives "I,2"; index 3 is
    // the sum and is sent as SIGM.
    EXPECT_EQ(DisplayItemParameter(3, 1012), "I,2");
    EXPECT_EQ(DisplayItemParameter(4, 2041), "EFFI,3");
    EXPECT_EQ(DisplayKeyword(2, 21), "LAMB");
    EXPECT_EQ(DisplayKeyword(2, 7), "");
    EXPECT_EQ(DisplayKeyword(1, 19), "");
    EXPECT_EQ(DisplayItemCommand(10, "P,SIGM"), ":DISPLAY:ITEM10 P,SIGM");
    EXPECT_EQ(DisplayItemQuery(4), ":DISPLAY:ITEM4?");
    EXPECT_EQ(DisplayRowCount(1), 8);
    EXPECT_EQ(DisplayRowCount(3), 10);
}
