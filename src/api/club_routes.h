// The club routes: matched in a fixed order by exact method and path, the first match answers.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

#include "api/route_support.h"

// Runs the first club route that matches; false when none does (nothing is sent then).
bool RunClubRoute(TClubCall& call);
// The largest body the club route with this method and path reads; nothing when no club route matches.
std::optional<std::size_t> ClubRouteBodyLimit(std::string_view method, std::string_view path);
// Every club route's method and path (a prefix when path_is_prefix), in the order they are tried.
void ForEachClubRoute(
    const std::function<void(std::string_view method, std::string_view path, bool path_is_prefix)>& visit);

// The routes, by area of the club.
void StateRoute(TClubCall& call);
void MembersRoute(TClubCall& call);
void CheckinCandidatesRoute(TClubCall& call);
void DeskRoute(TClubCall& call);
void CheckinRoute(TClubCall& call);
void MemberRoute(TClubCall& call);
void RenewRoute(TClubCall& call);
void PlanRoute(TClubCall& call);
void SettingsRoute(TClubCall& call);
void PresetRoute(TClubCall& call);
void TrainerRoute(TClubCall& call);
void PTSessionRoute(TClubCall& call);
void SupplementSaleRoute(TClubCall& call);
void ReceiptRoute(TClubCall& call);
void ReportPreviewRoute(TClubCall& call);
void CsvExportRoute(TClubCall& call);
void SpreadsheetExportRoute(TClubCall& call);
void XlsxExportRoute(TClubCall& call);
void MemberProfileRoute(TClubCall& call);
void MemberUpdateRoute(TClubCall& call);
void MemberPhotoRoute(TClubCall& call);
void MemberPhotoImageRoute(TClubCall& call);
void PhoneOwnersRoute(TClubCall& call);
void AuditRoute(TClubCall& call);
void PaymentCorrectionRoute(TClubCall& call);
void PTSessionCancelRoute(TClubCall& call);
void TillSaleRoute(TClubCall& call);
void TillReceiptRoute(TClubCall& call);
void CashUpRoute(TClubCall& call);
void CashUpExportRoute(TClubCall& call);
