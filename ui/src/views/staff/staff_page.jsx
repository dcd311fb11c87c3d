// Staff & roles: who may use the desk and what each may open or do, turning staff access on, and the audit
// trail. Each card saves its own change at once; the server keeps users, roles and switches as one document.
import { ScreenHead } from '../../components/headings.jsx';
import { useStaff } from '../../lib/staff_context.js';
import { AccessForm } from './access_form.jsx';
import { AuditCard } from './audit_card.jsx';
import { RolesCard } from './roles_card.jsx';
import { UsersCard } from './users_card.jsx';

export function StaffPage() {
  const { config } = useStaff();
  return (
    <div class="grid">
      <ScreenHead icon="fa-user-shield" title="Staff & roles" />
      <UsersCard />
      <RolesCard />
      <AccessForm />
      <AuditCard entries={config.auditLog ?? []} />
    </div>
  );
}
