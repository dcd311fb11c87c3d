// The Integrations page of the Suite screen: the form over the settings view of the info document, started
// again after each save from the view the save brought back.
import { useState } from 'preact/hooks';
import { Notice } from '../../../components/notice.jsx';
import { usePermission } from '../../../lib/staff_context.js';
import { useSuiteInfo } from '../../../lib/suite_info.js';
import { IntegrationsForm } from './integrations_form.jsx';

export function IntegrationsPanel() {
  const { info, error } = useSuiteInfo();
  const canChange = usePermission('canManageSettings');
  const [generation, setGeneration] = useState(0);
  if (!info) return error ? <Notice kind="error">{error}</Notice> : <p class="muted">Loading the integration settings…</p>;

  return (
    <>
      {canChange ? null : (
        <Notice kind="info">You can see these settings; changing them needs the Settings permission.</Notice>
      )}
      <IntegrationsForm
        key={generation}
        view={info.integrations ?? {}}
        canChange={canChange}
        onSaved={() => setGeneration((n) => n + 1)}
      />
    </>
  );
}
