// The Suite screen's pages. Their ids are the suite tab names a staff grant lists (allowedSuiteTabs), so a
// role sees exactly the pages it was given. The staff user form lists its suite page grants from here, so a new
// page is offered there too.
export const SUITE_TABS = [
  { id: 'customers', label: 'Customers', icon: 'fa-address-book' },
  { id: 'business', label: 'Business profile', icon: 'fa-building' },
  { id: 'integrations', label: 'Integrations', icon: 'fa-plug' },
  { id: 'hardware', label: 'Hardware', icon: 'fa-print' },
  { id: 'backups', label: 'Backups', icon: 'fa-box-archive' },
];

export const suiteTabIds = () => SUITE_TABS.map((tab) => tab.id);
