// The members list's pager ("Showing 51–100 of 1,234 members").
import { ListPager } from '../../components/list_pager.jsx';

export function MembersPager(props) {
  return <ListPager noun="members" {...props} />;
}
