// The Suite screen: the customer list, the business profile, the integration settings, the hardware and the
// backups, each a page of its own in the address (#/suite/customers), so a reload or Back returns to it.
// Opening the screen loads the info document again, the alerts in the header with it. Staff see the pages
// their suite grant lists.
import { useEffect } from 'preact/hooks';
import { ScreenHead } from '../../components/headings.jsx';
import { Icon } from '../../components/icon.jsx';
import { allowedSuiteTabIds } from '../../lib/staff_views.js';
import { useStaff } from '../../lib/staff_context.js';
import { reloadSuiteInfo } from '../../lib/suite_info.js';
import { useHashPart } from '../../lib/use_hash_route.js';
import { BackupsPanel } from './backups/backups_panel.jsx';
import { BusinessProfilePanel } from './business/business_profile_panel.jsx';
import { CustomersPanel } from './customers/customers_panel.jsx';
import { HardwarePanel } from './hardware/hardware_panel.jsx';
import { IntegrationsPanel } from './integrations/integrations_panel.jsx';
import { SUITE_TABS, suiteTabIds } from './suite_tabs.js';

const PANELS = {
  customers: CustomersPanel,
  business: BusinessProfilePanel,
  integrations: IntegrationsPanel,
  hardware: HardwarePanel,
  backups: BackupsPanel,
};

export function SuitePage() {
  const config = useStaff()?.config;
  const allowed = allowedSuiteTabIds(config, suiteTabIds());
  const pages = SUITE_TABS.filter((tab) => allowed.includes(tab.id));
  const part = useHashPart();
  const page = pages.find((candidate) => candidate.id === part) ?? pages[0];
  const Panel = PANELS[page?.id];
  useEffect(() => {
    reloadSuiteInfo();
  }, []);

  return (
    <div class="grid">
      <ScreenHead icon="fa-puzzle-piece" title="Suite" />
      <nav class="tabs suite-pages" aria-label="Suite pages">
        {pages.map(({ id, label, icon }) => (
          <a class="tab" href={`#/suite/${id}`} aria-current={id === page.id ? 'page' : undefined} key={id}>
            <Icon name={icon} />
            <span>{label}</span>
          </a>
        ))}
      </nav>
      {Panel ? <Panel key={page.id} /> : null}
    </div>
  );
}
