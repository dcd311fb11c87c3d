// Every screen of the interface, in menu order. The ids are what staff roles list as allowed views; "needs"
// names the action flag a screen asks for besides. A screen with "suiteTabs" is opened by the suite tab grant
// instead of the view grant: it shows when any of its tabs is granted. A screen with "grantedBy" is opened by
// that action flag alone, whatever the view grant says.
import { AuditPage } from './audit/audit_page.jsx';
import { CataloguePage } from './catalogue/catalogue_page.jsx';
import { CheckinDesk } from './checkin/checkin_desk.jsx';
import { DashboardPage } from './dashboard/dashboard_page.jsx';
import { DayEndPage } from './dayend/dayend_page.jsx';
import { MembersPage } from './members/members_page.jsx';
import { MessagesPage } from './messages/messages_page.jsx';
import { PaymentsPage } from './payments/payments_page.jsx';
import { PointOfSalePage } from './sales/point_of_sale_page.jsx';
import { ReportsPage } from './reports/reports_page.jsx';
import { SettingsPage } from './settings/settings_page.jsx';
import { StaffPage } from './staff/staff_page.jsx';
import { SuitePage } from './suite/suite_page.jsx';
import { SupportPage } from './support/support_page.jsx';
import { suiteTabIds } from './suite/suite_tabs.js';
import { TeamSyncPage } from './sync/team_sync_page.jsx';
import { TrainersPage } from './trainers/trainers_page.jsx';

export const SCREENS = [
  { id: 'dashboard', label: 'Dashboard', icon: 'fa-gauge-high', Page: DashboardPage },
  { id: 'checkin', label: 'Check-in desk', icon: 'fa-id-card', Page: CheckinDesk, key: 'F2' },
  { id: 'members', label: 'Members', icon: 'fa-users', Page: MembersPage },
  { id: 'pos', label: 'Point of sale', icon: 'fa-cash-register', Page: PointOfSalePage },
  { id: 'catalogue', label: 'Plans & stock', icon: 'fa-tags', Page: CataloguePage },
  { id: 'trainers', label: 'Trainers & PT', icon: 'fa-dumbbell', Page: TrainersPage },
  { id: 'payments', label: 'Payments', icon: 'fa-receipt', Page: PaymentsPage },
  { id: 'messages', label: 'Messages', icon: 'fa-paper-plane', Page: MessagesPage },
  { id: 'reports', label: 'Reports', icon: 'fa-chart-column', Page: ReportsPage },
  { id: 'audit', label: 'Audit trail', icon: 'fa-clipboard-list', Page: AuditPage, needs: 'canViewFinancials' },
  { id: 'dayend', label: 'Day-end', icon: 'fa-scale-balanced', Page: DayEndPage, needs: 'canViewFinancials' },
  { id: 'settings', label: 'Settings', icon: 'fa-sliders', Page: SettingsPage },
  { id: 'suite', label: 'Suite', icon: 'fa-puzzle-piece', Page: SuitePage, suiteTabs: suiteTabIds },
  { id: 'sync', label: 'Team sync', icon: 'fa-people-arrows', Page: TeamSyncPage },
  { id: 'staff', label: 'Staff & roles', icon: 'fa-user-shield', Page: StaffPage },
  // Talking to the vendor on the club's behalf is the owner's business, or whoever runs the settings.
  { id: 'support', label: 'Support', icon: 'fa-headset', Page: SupportPage, grantedBy: 'canManageSettings' },
];
