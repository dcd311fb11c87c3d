// The audit trail: every registration, correction, photo change, renewal, sale and setting saved, with the
// staff member who did it. Narrowed by dates and by any word (a name, a member number, an action).
import { TextField } from '../../components/field.jsx';
import { ScreenHead } from '../../components/headings.jsx';
import { ListPager } from '../../components/list_pager.jsx';
import { Notice } from '../../components/notice.jsx';
import { AuditTable } from './audit_table.jsx';
import { AUDIT_PAGE_SIZE, useAuditList } from './use_audit_list.js';

function emptyText(list) {
  if (!list.reply) return list.loading ? 'Loading the audit trail…' : 'The audit trail could not be loaded.';
  const filtered = list.from || list.to || list.search.trim();
  return filtered ? 'Nothing recorded matches these dates and words.' : 'Nothing recorded yet.';
}

export function AuditPage() {
  const list = useAuditList();
  const entries = list.reply?.entries ?? [];
  return (
    <div class="grid">
      <ScreenHead icon="fa-clipboard-list" title="Audit trail" />
      <section class="card">
        <div class="grid">
          <div class="audit-filters" role="search" aria-label="Filter the audit trail">
            <TextField label="From" type="date" value={list.from} onValue={list.setFrom} max={list.to || undefined} />
            <TextField label="To" type="date" value={list.to} onValue={list.setTo} min={list.from || undefined} />
            <TextField
              label="Search"
              type="search"
              value={list.search}
              onValue={list.setSearch}
              placeholder="Name, member #, staff, action…"
              autocomplete="off"
              className="audit-search"
            />
          </div>
          <Notice kind="error">{list.error}</Notice>
          <AuditTable entries={entries} emptyText={emptyText(list)} busy={list.loading} />
          {list.reply ? (
            <ListPager
              noun="entries"
              offset={list.offset}
              shown={entries.length}
              total={Number(list.reply.total) || 0}
              pageSize={AUDIT_PAGE_SIZE}
              busy={list.loading}
              onGo={list.goToOffset}
            />
          ) : null}
        </div>
      </section>
    </div>
  );
}
