// The views of a logged-in home, loaded together once a session is known: the login, the first
// screen of most starts, does not carry them.
export { EventListScreen } from '../../catalog/event/EventListScreen';
export { UnprintedSalesNotice } from '../../sales/journal/UnprintedSalesNotice';
export { SaleHome } from './SaleHome';
export { SaleModuleSelection } from './SaleModuleSelection';
