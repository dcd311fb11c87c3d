// The business profile: the business's name, tax PIN, contact and receipt details, as a JSON object of
// texts whose member names the interface decides.
#pragma once

#include "suite/services/json_data_file.h"

class TZevaroManager;

inline constexpr const char* kBusinessProfileSaved = "Business details & Tax PIN saved.";

// The stored profile; an empty object when there is none or the file is damaged.
TJson LoadBusinessProfile(TZevaroManager& manager);

// Each member of the body, in its order, replaces the profile's member of that name in place or is added at
// the end, as trimmed text; a value that is not a JSON string is stored as "".
void MergeBusinessProfile(TJson& profile, const TJson& body);

// Merges the body into the stored profile and saves it; returns the saved profile.
TJson SaveBusinessProfile(TZevaroManager& manager, const TJson& body);
