/*
 * Turns the View toggles into picture options and keeps them between runs in QSettings, under the
 * application's company and name. They are stored in the group "View", one boolean per toggle,
 * keyed by its menu label. Load and Save each open their own settings object.
 */
#include "app/view_options.h"

#include <QSettings>

#include "app/application.h"

namespace zenphal {
namespace {

// Returns by value through C++17's guaranteed copy elision, since QSettings cannot be copied.
QSettings Settings() {
  return QSettings(QString::fromLatin1(kSettingsCompany), QString::fromLatin1(kSettingsApplication));
}

// Renaming a key loses the value stored under the old one, which then loads as off.
constexpr const char* kRegionNumbers = "Region Numbers";
constexpr const char* kColourRegions = "Colour Regions";
constexpr const char* kAxisValues = "Axis Values";
constexpr const char* kFitPicture = "Fit Picture to Window";
constexpr const char* kColourByAgreement = "Colour by Agreement";
constexpr const char* kAgreementSpansData = "Agreement Scale over the Data's Range";

}  // namespace

PictureOptions ViewOptions::Picture() const {
  PictureOptions o;
  o.numbers = regionNumbers;
  // fitNumbers follows numbers. fitPicture and the agreement toggles are not carried into the
  // picture options here.
  o.fitNumbers = regionNumbers;
  o.colours = colourRegions;
  o.axisValues = axisValues;
  return o;
}

ViewOptions LoadViewOptions() {
  QSettings settings = Settings();
  settings.beginGroup(QString::fromLatin1(kViewSettingsGroup));
  ViewOptions o;
  // A key never saved reads as false, so a first run starts with every toggle off.
  o.regionNumbers = settings.value(QString::fromLatin1(kRegionNumbers), false).toBool();
  o.colourRegions = settings.value(QString::fromLatin1(kColourRegions), false).toBool();
  o.axisValues = settings.value(QString::fromLatin1(kAxisValues), false).toBool();
  o.fitPicture = settings.value(QString::fromLatin1(kFitPicture), false).toBool();
  o.colourByAgreement = settings.value(QString::fromLatin1(kColourByAgreement), false).toBool();
  o.agreementSpansData = settings.value(QString::fromLatin1(kAgreementSpansData), false).toBool();
  return o;
}

void SaveViewOptions(const ViewOptions& o) {
  QSettings settings = Settings();
  settings.beginGroup(QString::fromLatin1(kViewSettingsGroup));
  settings.setValue(QString::fromLatin1(kRegionNumbers), o.regionNumbers);
  settings.setValue(QString::fromLatin1(kColourRegions), o.colourRegions);
  settings.setValue(QString::fromLatin1(kAxisValues), o.axisValues);
  settings.setValue(QString::fromLatin1(kFitPicture), o.fitPicture);
  settings.setValue(QString::fromLatin1(kColourByAgreement), o.colourByAgreement);
  settings.setValue(QString::fromLatin1(kAgreementSpansData), o.agreementSpansData);
}

}  // namespace zenphal
