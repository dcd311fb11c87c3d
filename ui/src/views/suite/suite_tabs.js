// The Suite screen's pages. Their ids are the suite tab names a staff grant lists (allowedSuiteTabs), so a
// role sees exactly the pages it was given.
export const SUITE_TABS = [
  { id: 'customers', label: 'Customers', icon: 'fa-address-book' },
  { id: 'business', label: 'Business profile', icon: 'fa-building' },
  { id: 'integrations', label: 'Integrations', icon: 'fa-plug' },
  { id: 'backups', label: 'Backups', icon: 'fa-box-archive' },
];

export const suiteTabIds = () => SUITE_TABS.map((tab) => tab.id);
