// The Suite screen: the customer list, the business profile and the integration settings, each a page of
// its own in the address (#/suite/customers), so a reload or Back returns to it. Opening the screen loads
// the info document again, the alerts in the header with it.
import { useEffect } from 'preact/hooks';
import { ScreenHead } from '../../components/headings.jsx';
import { Icon } from '../../components/icon.jsx';
import { reloadSuiteInfo } from '../../lib/suite_info.js';
import { useHashPart } from '../../lib/use_hash_route.js';
import { BusinessProfilePanel } from './business/business_profile_panel.jsx';
import { CustomersPanel } from './customers/customers_panel.jsx';
import { IntegrationsPanel } from './integrations/integrations_panel.jsx';

const PAGES = [
  { id: 'customers', label: 'Customers', icon: 'fa-address-book', Panel: CustomersPanel },
  { id: 'business', label: 'Business profile', icon: 'fa-building', Panel: BusinessProfilePanel },
  { id: 'integrations', label: 'Integrations', icon: 'fa-plug', Panel: IntegrationsPanel },
];

export function SuitePage() {
  const part = useHashPart();
  const page = PAGES.find((candidate) => candidate.id === part) ?? PAGES[0];
  useEffect(() => {
    reloadSuiteInfo();
  }, []);

  return (
    <div class="grid">
      <ScreenHead icon="fa-puzzle-piece" title="Suite" />
      <nav class="tabs suite-pages" aria-label="Suite pages">
        {PAGES.map(({ id, label, icon }) => (
          <a class="tab" href={`#/suite/${id}`} aria-current={id === page.id ? 'page' : undefined} key={id}>
            <Icon name={icon} />
            <span>{label}</span>
          </a>
        ))}
      </nav>
      <page.Panel key={page.id} />
    </div>
  );
}
