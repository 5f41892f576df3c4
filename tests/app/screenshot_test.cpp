// Renders the window to a picture when TESSIVAR_SCREENSHOT names a file (a look
// at the layout; not a check).
#include <cstdlib>

#include <QPixmap>

#include "support/FormFixture.h"

TEST_F(FormTest, ScreenshotWhenAsked)
{
    const char* path = std::getenv("TESSIVAR_SCREENSHOT");
    if (path == nullptr)
        GTEST_SKIP();
    form->show();
    const char* page = std::getenv("TESSIVAR_SCREENSHOT_PAGE");
    if (page != nullptr)
        form->QELPage->SetActivePageIndex(std::atoi(page));
    form->grab().save(QString::fromLocal8Bit(path));
}
