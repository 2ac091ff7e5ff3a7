// Operations of the cart and payment stores that the catalog panels and the home screen ask
// for. The stores themselves live under sales/.

export type { TicketCartEntry, TicketCartRemoval, TicketCartUpdate } from '../sales/cart/cartTypes';
export { findTicketLine, quantityInCart, ticketLineKey } from '../sales/cart/cartLines';
export { clearCart, removeTicketCart, updateTicketCart } from '../sales/cart/cartSlice';
export { clearPayment, setPaymentRequestCustomer } from '../sales/payment/paymentSlice';
